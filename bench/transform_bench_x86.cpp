// The SHA extensions' block function, where the processor has them.
#include "bench/block_bench.h"
#include "digest/sha1_shani.h"

namespace {

void Sha1BlocksShaNiBench(benchmark::State& state) {
  if (!ProcessorHasShaExtensions()) return state.SkipWithError("no SHA extensions");
  BenchBlocks<5>(state, Sha1BlocksShaNi);
}

}  // namespace

BENCHMARK(Sha1BlocksShaNiBench);
