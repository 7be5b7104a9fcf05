#include "digest/fastest_transforms.h"

// No processor-specific block functions are built for this processor.
Sha1Path FastestSha1Path() { return kPortableSha1Path; }
