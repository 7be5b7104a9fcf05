// Microbenchmarks of the block functions and of the feed path.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "digest/md5.h"
#include "digest/sha1.h"
#include "digest/transform_choice.h"
#include "digest/transforms.h"

namespace {

constexpr std::size_t kBlocks = 256;

template <std::size_t kWords>
void Blocks(benchmark::State& state,
            void (*blocks)(std::uint32_t*, const std::uint8_t*, std::size_t)) {
  const std::vector<std::uint8_t> data(64 * kBlocks, 0x5a);
  std::uint32_t chaining[kWords] = {};
  for (auto _ : state) {
    blocks(chaining, data.data(), kBlocks);
    benchmark::DoNotOptimize(chaining);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void Md5BlocksPortableBench(benchmark::State& state) { Blocks<4>(state, Md5BlocksPortable); }
void Sha1BlocksPortableBench(benchmark::State& state) { Blocks<5>(state, Sha1BlocksPortable); }
void Sha1BlocksShaNiBench(benchmark::State& state) {
  if (!ProcessorHasShaExtensions()) return state.SkipWithError("no SHA extensions");
  Blocks<5>(state, Sha1BlocksShaNi);
}

// A whole message of state.range(0) bytes through start, feed and finish.
template <typename Context, typename Digest, void (*Start)(Context&),
          void (*Feed)(Context&, const void*, std::uint32_t), void (*Finish)(Context&, Digest&)>
void Message(benchmark::State& state, bool portable) {
  UsePortableTransforms(portable);
  const std::vector<std::uint8_t> data(static_cast<std::size_t>(state.range(0)), 0xa5);
  for (auto _ : state) {
    Context context;
    Start(context);
    Feed(context, data.data(), static_cast<std::uint32_t>(data.size()));
    Digest digest;
    Finish(context, digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  UsePortableTransforms(false);
}

void Md5Message(benchmark::State& state) {
  Message<Md5Context, Md5Digest, Md5Start, Md5Feed, Md5Finish>(state, false);
}
void Sha1Message(benchmark::State& state) {
  Message<Sha1Context, Sha1Digest, Sha1Start, Sha1Feed, Sha1Finish>(state, false);
}
void Sha1MessagePortable(benchmark::State& state) {
  Message<Sha1Context, Sha1Digest, Sha1Start, Sha1Feed, Sha1Finish>(state, true);
}

}  // namespace

BENCHMARK(Md5BlocksPortableBench);
BENCHMARK(Sha1BlocksPortableBench);
BENCHMARK(Sha1BlocksShaNiBench);
BENCHMARK(Md5Message)->Arg(64)->Arg(1024)->Arg(1 << 20);
BENCHMARK(Sha1Message)->Arg(64)->Arg(1024)->Arg(1 << 20);
BENCHMARK(Sha1MessagePortable)->Arg(64)->Arg(1024)->Arg(1 << 20);

BENCHMARK_MAIN();
