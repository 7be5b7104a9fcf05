/*
 * Lists the paths an x86 processor can run and picks the fastest: for SHA-1 the last of the list,
 * for MD5 the winner of a timing.
 */
#include "digest/fastest_paths.h"
#include "digest/md5.h"
#include "digest/md5_avx512.h"
#include "digest/md5_path_choice.h"
#include "digest/sha1_path_choice.h"

Md5Path FastestMd5Path() {
  const bool hasAvx512 = ProcessorHasAvx512Vl();
  // Without AVX-512VL nothing is timed, as running that path would fault.
  return ChooseMd5Path(hasAvx512, hasAvx512 ? MeasureMd5Paths(Md5BlocksPortable, Md5BlocksAvx512) : Md5Timings{});
}

Sha1Path FastestSha1Path() { return Sha1PathsThisProcessorRuns().back(); }

std::vector<Md5Path> Md5PathsThisProcessorRuns() {
  std::vector<Md5Path> paths{kPortableMd5Path};
  if (ProcessorHasAvx512Vl()) paths.push_back(kAvx512Md5Path);
  return paths;
}

std::vector<Sha1Path> Sha1PathsThisProcessorRuns() { return Sha1PathsFor(ProcessorSha1Features()); }
