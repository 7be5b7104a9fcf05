#include "digest/fastest_transforms.h"

// No processor-specific block functions are built for this processor.
Md5Path FastestMd5Path() { return kPortableMd5Path; }
Sha1Path FastestSha1Path() { return kPortableSha1Path; }
std::vector<Sha1Path> Sha1PathsThisProcessorRuns() { return {kPortableSha1Path}; }
