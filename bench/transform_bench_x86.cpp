// The processor-specific block functions, where the processor has what they
// need.
#include "bench/block_bench.h"
#include "digest/md5_avx512.h"
#include "digest/sha1_shani.h"

namespace {

void Md5BlocksAvx512Bench(benchmark::State& state) {
  if (!ProcessorHasAvx512Vl()) return state.SkipWithError("no AVX-512VL");
  BenchBlocks<4>(state, Md5BlocksAvx512);
}

void Sha1BlocksShaNiBench(benchmark::State& state) {
  if (!ProcessorHasShaExtensions()) return state.SkipWithError("no SHA extensions");
  BenchBlocks<5>(state, Sha1BlocksShaNi);
}

}  // namespace

BENCHMARK(Md5BlocksAvx512Bench);
BENCHMARK(Sha1BlocksShaNiBench);
