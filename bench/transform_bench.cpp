// Microbenchmarks of the block functions and of the feed path.

#include <cstdint>
#include <vector>

#include "bench/block_bench.h"
#include "digest/engines.h"
#include "digest/transform_choice.h"
#include "digest/transforms.h"

namespace {

// The template argument is the chaining value's length in words: 4 for MD5's 128 bits, 5 for
// SHA-1's 160.
void Md5BlocksPortableBench(benchmark::State& state) { BenchBlocks<4>(state, Md5BlocksPortable); }
void Sha1BlocksPortableBench(benchmark::State& state) { BenchBlocks<5>(state, Sha1BlocksPortable); }

// A whole message of state.range(0) bytes through start, feed and finish.
template <typename Engine>
void Message(benchmark::State& state, bool portable) {
  // Chosen once before the loop, so the switch itself is not timed.
  UsePortableTransforms(portable);
  const std::vector<std::uint8_t> data(static_cast<std::size_t>(state.range(0)), 0xa5);
  for (auto _ : state) {
    // The time covers start and finish too, which weigh most at 64 bytes: the padding alone fills
    // a second block.
    const auto digest = DigestOf<Engine>(
        [&](const auto& feed) { feed(data.data(), static_cast<std::uint32_t>(data.size())); });
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  // Without this the portable choice would carry over into the benchmarks that run next.
  UsePortableTransforms(false);
}

void Md5Message(benchmark::State& state) { Message<Md5Engine>(state, false); }
void Sha1Message(benchmark::State& state) { Message<Sha1Engine>(state, false); }
void Sha1MessagePortable(benchmark::State& state) { Message<Sha1Engine>(state, true); }

}  // namespace

BENCHMARK(Md5BlocksPortableBench);
BENCHMARK(Sha1BlocksPortableBench);
BENCHMARK(Md5Message)->Arg(64)->Arg(1024)->Arg(1 << 20);
BENCHMARK(Sha1Message)->Arg(64)->Arg(1024)->Arg(1 << 20);
// Same sizes as Sha1Message, so the two can be compared size by size.
BENCHMARK(Sha1MessagePortable)->Arg(64)->Arg(1024)->Arg(1 << 20);

BENCHMARK_MAIN();
