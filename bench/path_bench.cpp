// Microbenchmarks of every path this processor runs, and of the feed path.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "digest/engines.h"
#include "digest/fastest_paths.h"
#include "digest/path_choice.h"

namespace {

// One path's block function over 256 blocks an iteration.
template <std::size_t kWords, typename Blocks>
void BenchBlocks(benchmark::State& state, Blocks blocks) {
  constexpr std::size_t kBlocks = 256;
  const std::vector<std::uint8_t> data(64 * kBlocks, 0x5a);
  std::uint32_t chaining[kWords] = {};
  for (auto _ : state) {
    blocks(chaining, data.data(), kBlocks);
    // Counts the result as used, so the compiler cannot drop the work that made it.
    benchmark::DoNotOptimize(chaining);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

// A whole message of state.range(0) bytes through start, feed and finish.
template <typename Engine>
void Message(benchmark::State& state, bool portable) {
  UsePortablePaths(portable);
  const std::vector<std::uint8_t> data(static_cast<std::size_t>(state.range(0)), 0xa5);
  for (auto _ : state) {
    // Not const: Google Benchmark 1.8 and later hold the digest's use
    // through a const reference to be too weak, and say so.
    auto digest = DigestOf<Engine>(
        [&](const auto& feed) { feed(data.data(), static_cast<std::uint32_t>(data.size())); });
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  UsePortablePaths(false);
}

void Md5Message(benchmark::State& state) { Message<Md5Engine>(state, false); }
void Sha1Message(benchmark::State& state) { Message<Sha1Engine>(state, false); }
void Sha1MessagePortable(benchmark::State& state) { Message<Sha1Engine>(state, true); }

}  // namespace

// Padding adds a block to these multiples of 64: 64 bytes take 2 compressions, 1024 take 17.
BENCHMARK(Md5Message)->Arg(64)->Arg(1024)->Arg(1 << 20);
BENCHMARK(Sha1Message)->Arg(64)->Arg(1024)->Arg(1 << 20);
BENCHMARK(Sha1MessagePortable)->Arg(64)->Arg(1024)->Arg(1 << 20);

int main(int argc, char** argv) {
  // Registered at run time, since the list depends on the processor. Each lambda holds a copy of
  // its path, because the vector is gone when the benchmarks run.
  for (const Md5Path& path : Md5PathsThisProcessorRuns())
    benchmark::RegisterBenchmark((std::string("Md5Blocks/") + path.name).c_str(),
                                 [path](benchmark::State& state) { BenchBlocks<4>(state, path.blocks); });
  for (const Sha1Path& path : Sha1PathsThisProcessorRuns())
    benchmark::RegisterBenchmark((std::string("Sha1Blocks/") + path.name).c_str(),
                                 [path](benchmark::State& state) { BenchBlocks<5>(state, path.blocks); });
  // Takes out the flags the library knows; whatever is left over ends the program with code 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
