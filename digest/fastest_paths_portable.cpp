#include "digest/fastest_paths.h"
#include "digest/md5.h"
#include "digest/sha1.h"

// No processor-specific paths are built for this processor.
Md5Path FastestMd5Path() { return kPortableMd5Path; }
Sha1Path FastestSha1Path() { return kPortableSha1Path; }
std::vector<Md5Path> Md5PathsThisProcessorRuns() { return {kPortableMd5Path}; }
std::vector<Sha1Path> Sha1PathsThisProcessorRuns() { return {kPortableSha1Path}; }
