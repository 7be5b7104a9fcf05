/*
 * Builds each digest's list of paths from what the processor supports, and picks the fastest.
 */
#include "digest/fastest_paths.h"
#include "digest/md5.h"
#include "digest/md5_avx512.h"
#include "digest/md5_path_choice.h"
#include "digest/sha1_processor_paths.h"

Md5Path FastestMd5Path() { return FastestMd5PathFor(ProcessorHasAvx512Vl(), MeasureMd5Paths); }

// Needs a list that is never empty and ends with the fastest path.
Sha1Path FastestSha1Path() { return Sha1PathsThisProcessorRuns().back(); }

std::vector<Md5Path> Md5PathsThisProcessorRuns() {
  std::vector<Md5Path> paths{kPortableMd5Path};
  if (ProcessorHasAvx512Vl()) paths.push_back(kAvx512Md5Path);
  return paths;
}

std::vector<Sha1Path> Sha1PathsThisProcessorRuns() { return Sha1PathsFor(ProcessorSha1Features()); }
