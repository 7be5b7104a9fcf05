#include <algorithm>
#include <chrono>

#include "digest/fastest_transforms.h"
#include "digest/md5_avx512.h"
#include "digest/sha1_shani.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long `blocks` takes over 64 blocks already in the cache.
Clock::duration TimeOf(Md5BlockFunction blocks) {
  alignas(64) static const std::uint8_t kData[64 * 64] = {};
  std::uint32_t state[4] = {};
  const Clock::time_point start = Clock::now();
  blocks(state, kData, 64);
  return Clock::now() - start;
}

// Whether `candidate` beats the portable function on this processor: the
// best of several alternating tries each, some tens of microseconds in all.
bool FasterThanPortable(Md5BlockFunction candidate) {
  Clock::duration portable = Clock::duration::max(), other = Clock::duration::max();
  for (int round = 0; round < 6; ++round) {
    portable = std::min(portable, TimeOf(Md5BlocksPortable));
    other = std::min(other, TimeOf(candidate));
  }
  return other < portable;
}

}  // namespace

// One lane of AVX-512 pays only where vector integer instructions are as
// quick as scalar ones; which cores those are is measured rather than
// guessed from the maker's name.
Md5Path FastestMd5Path() {
  if (ProcessorHasAvx512Vl() && FasterThanPortable(Md5BlocksAvx512)) return {Md5BlocksAvx512, "avx512"};
  return kPortableMd5Path;
}

Sha1Path FastestSha1Path() {
  return ProcessorHasShaExtensions() ? Sha1Path{Sha1BlocksShaNi, "sha-ni"} : kPortableSha1Path;
}
