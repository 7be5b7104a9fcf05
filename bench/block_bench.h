// One block function over 256 blocks per iteration, for Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

template <std::size_t kWords>
void BenchBlocks(benchmark::State& state, void (*blocks)(std::uint32_t*, const std::uint8_t*, std::size_t)) {
  constexpr std::size_t kBlocks = 256;
  const std::vector<std::uint8_t> data(64 * kBlocks, 0x5a);
  // Not reset between iterations, so each call starts from the chaining value the last one left.
  // kWords must cover the words `blocks` uses: 4 for MD5, 5 for SHA-1.
  std::uint32_t chaining[kWords] = {};
  for (auto _ : state) {
    blocks(chaining, data.data(), kBlocks);
    benchmark::DoNotOptimize(chaining);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
