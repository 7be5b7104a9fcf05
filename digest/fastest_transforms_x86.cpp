/*
 * Finds which block functions an x86 processor can run and which is the fastest. For MD5 the
 * portable and AVX-512 functions are timed against each other; for SHA-1 the features build a list
 * from slowest to fastest, and its last entry wins. Choosing takes timings or features as
 * arguments, apart from measuring them.
 */
#include <algorithm>
#include <chrono>

#include "digest/fastest_transforms.h"
#include "digest/md5_avx512.h"
#include "digest/md5_path_choice.h"
#include "digest/sha1_avx2.h"
#include "digest/sha1_path_choice.h"
#include "digest/sha1_shani.h"
#include "digest/sha1_ssse3.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long `blocks` takes over 64 blocks already in the cache.
std::chrono::nanoseconds TimeOf(Md5BlockFunction blocks) {
  alignas(64) static const std::uint8_t kData[64 * 64] = {};
  std::uint32_t state[4] = {};
  const Clock::time_point start = Clock::now();
  blocks(state, kData, 64);
  return Clock::now() - start;
}

std::chrono::nanoseconds Best(const std::vector<std::chrono::nanoseconds>& tries) {
  // No tries count as the longest time, so an unmeasured path cannot win.
  return tries.empty() ? std::chrono::nanoseconds::max() : *std::min_element(tries.begin(), tries.end());
}

}  // namespace

Md5Timings MeasureMd5Paths(Md5BlockFunction portable, Md5BlockFunction avx512) {
  Md5Timings timings;
  // The two take turns, so a change in clock speed touches both; Best keeps the shortest try,
  // which drops the slower first ones with a cold cache.
  for (int round = 0; round < 6; ++round) {
    timings.portable.push_back(TimeOf(portable));
    timings.avx512.push_back(TimeOf(avx512));
  }
  return timings;
}

// One lane of AVX-512 pays only where vector integer instructions are as
// quick as scalar ones; which cores those are is measured rather than
// guessed from the maker's name.
Md5Path ChooseMd5Path(bool hasAvx512, const Md5Timings& timings) {
  // A tie goes to the portable path.
  if (hasAvx512 && Best(timings.avx512) < Best(timings.portable)) return {Md5BlocksAvx512, "avx512"};
  return kPortableMd5Path;
}

Md5Path FastestMd5Path() {
  const bool hasAvx512 = ProcessorHasAvx512Vl();
  return ChooseMd5Path(hasAvx512, hasAvx512 ? MeasureMd5Paths(Md5BlocksPortable, Md5BlocksAvx512) : Md5Timings{});
}

Sha1Features ProcessorSha1Features(const CpuidWords& processor) {
  return {ProcessorHasShaExtensions(processor), ProcessorHasAvx2(processor), ProcessorHasSsse3(processor)};
}

std::vector<Sha1Path> Sha1PathsFor(const Sha1Features& features) {
  // The portable path is always present, so back() in FastestSha1Path has something to return.
  std::vector<Sha1Path> paths{kPortableSha1Path};
  if (features.ssse3) paths.push_back({Sha1BlocksSsse3, "ssse3"});
  if (features.avx2) paths.push_back({Sha1BlocksAvx2, "avx2"});
  if (features.shaExtensions) paths.push_back({Sha1BlocksShaNi, "sha-ni"});
  return paths;
}

std::vector<Sha1Path> Sha1PathsThisProcessorRuns() { return Sha1PathsFor(ProcessorSha1Features()); }

Sha1Path FastestSha1Path() { return Sha1PathsThisProcessorRuns().back(); }
