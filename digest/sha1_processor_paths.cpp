/*
 * Turns CPUID words into feature flags, and flags alone into a path list.
 */
#include "digest/sha1_processor_paths.h"

#include "digest/sha1.h"
#include "digest/sha1_avx2.h"
#include "digest/sha1_shani.h"
#include "digest/sha1_ssse3.h"

Sha1Features ProcessorSha1Features(const CpuidWords& processor) {
  // Follows the field order of Sha1Features: all are bool, so a swap would still compile.
  return {ProcessorHasShaExtensions(processor), ProcessorHasAvx2(processor), ProcessorHasSsse3(processor)};
}

std::vector<Sha1Path> Sha1PathsFor(const Sha1Features& features) {
  std::vector<Sha1Path> paths{kPortableSha1Path};
  // Push order is the ranking: ssse3 with avx2 gives portable, ssse3, avx2.
  if (features.ssse3) paths.push_back(kSsse3Sha1Path);
  if (features.avx2) paths.push_back(kAvx2Sha1Path);
  if (features.shaExtensions) paths.push_back(kShaNiSha1Path);
  return paths;
}
