#include "digest/md5_path_choice.h"

#include <algorithm>

#include "digest/md5.h"
#include "digest/md5_avx512.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long `blocks` takes over 64 blocks already in the cache.
std::chrono::nanoseconds TimeOf(Md5Blocks blocks) {
  alignas(64) static const std::uint8_t kData[64 * 64] = {};
  std::uint32_t state[4] = {};
  const Clock::time_point start = Clock::now();
  blocks(state, kData, 64);
  return Clock::now() - start;
}

std::chrono::nanoseconds Best(const std::vector<std::chrono::nanoseconds>& tries) {
  return tries.empty() ? std::chrono::nanoseconds::max() : *std::min_element(tries.begin(), tries.end());
}

}  // namespace

Md5Timings MeasureMd5Paths(Md5Blocks portable, Md5Blocks avx512) {
  Md5Timings timings;
  for (int round = 0; round < 6; ++round) {
    timings.portable.push_back(TimeOf(portable));
    timings.avx512.push_back(TimeOf(avx512));
  }
  return timings;
}

// One element of AVX-512 registers pays only where vector integer instructions are as
// quick as scalar ones; which cores those are is measured rather than
// guessed from the maker's name.
Md5Path ChooseMd5Path(bool hasAvx512, const Md5Timings& timings) {
  if (hasAvx512 && Best(timings.avx512) < Best(timings.portable)) return kAvx512Md5Path;
  return kPortableMd5Path;
}

Md5Path FastestMd5PathFor(bool hasAvx512, Md5Measure measure) {
  return ChooseMd5Path(hasAvx512, hasAvx512 ? measure(Md5BlocksPortable, Md5BlocksAvx512) : Md5Timings{});
}
