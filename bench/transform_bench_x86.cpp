// The processor-specific block functions, where the processor has what they
// need.
#include "bench/block_bench.h"
#include "digest/md5_avx512.h"
#include "digest/sha1_avx2.h"
#include "digest/sha1_shani.h"
#include "digest/sha1_ssse3.h"

namespace {

void Md5BlocksAvx512Bench(benchmark::State& state) {
  // The check must come before the call: on a processor without these instructions the block
  // function would raise an illegal instruction and end the whole run. SkipWithError marks just
  // this benchmark as failed, and the others go on.
  if (!ProcessorHasAvx512Vl()) return state.SkipWithError("no AVX-512VL");
  BenchBlocks<4>(state, Md5BlocksAvx512);
}

void Sha1BlocksShaNiBench(benchmark::State& state) {
  if (!ProcessorHasShaExtensions()) return state.SkipWithError("no SHA extensions");
  BenchBlocks<5>(state, Sha1BlocksShaNi);
}

void Sha1BlocksAvx2Bench(benchmark::State& state) {
  if (!ProcessorHasAvx2()) return state.SkipWithError("no AVX2");
  BenchBlocks<5>(state, Sha1BlocksAvx2);
}

void Sha1BlocksSsse3Bench(benchmark::State& state) {
  if (!ProcessorHasSsse3()) return state.SkipWithError("no SSSE3");
  BenchBlocks<5>(state, Sha1BlocksSsse3);
}

}  // namespace

// All four are registered on every processor; the check happens when each one runs.
BENCHMARK(Md5BlocksAvx512Bench);
BENCHMARK(Sha1BlocksShaNiBench);
BENCHMARK(Sha1BlocksAvx2Bench);
BENCHMARK(Sha1BlocksSsse3Bench);
