// Counts in cycles rather than seconds, where the block functions' limits
// are: the latency of the instructions on their dependency chains, and the
// cycles each block function takes per 64-byte block. A virtual machine
// offers no cycle counter, so the clock is measured as the rate of a chain
// of dependent adds, one cycle each on every x86-64 core.
//
// usage: cycle_counts   (x86-64 only)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "digest/fastest_paths.h"
#include "digest/md5_avx512.h"
#include "digest/sha1_shani.h"

namespace {

constexpr long kChainLength = 20'000'000;

#define TEN(instruction) instruction instruction instruction instruction instruction \
    instruction instruction instruction instruction instruction

// Seconds for kChainLength dependent executions of the instruction in `run`.
template <typename Run>
double SecondsFor(Run run) {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < kChainLength; i += 10) run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double SecondsPerCycle() {
  std::uint32_t word = 1;
  return SecondsFor([&word] { asm volatile(TEN("add $1, %0\n\t") : "+r"(word)); }) / kChainLength;
}

// The clock moves while this runs, so each measurement is taken against a
// clock measured just before it, five times over, and the median is kept.
template <typename Measure>
double MedianCycles(Measure seconds) {
  std::array<double, 5> cycles;
  for (double& c : cycles) {
    const double secondsPerCycle = SecondsPerCycle();
    c = seconds() / secondsPerCycle;
  }
  std::sort(cycles.begin(), cycles.end());
  return cycles[cycles.size() / 2];
}

template <typename Run>
void Latency(const char* name, Run run) {
  std::printf("  %-20s %5.2f\n", name, MedianCycles([run] { return SecondsFor(run); }) / kChainLength);
}

template <typename Blocks>
void CyclesPerBlock(const std::string& name, Blocks blocks) {
  constexpr std::size_t kBlocks = 256, kRounds = 4'000;
  const std::vector<std::uint8_t> data(64 * kBlocks, 0x5a);
  std::uint32_t state[5] = {};
  const double cycles = MedianCycles([&] {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t round = 0; round < kRounds; ++round) blocks(state, data.data(), kBlocks);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  std::printf("  %-20s %6.1f cycles a block\n", name.c_str(), cycles / (kBlocks * kRounds));
}

}  // namespace

int main() {
  std::printf("clock: %.2f GHz\nlatency in cycles:\n", 1e-9 / SecondsPerCycle());
  std::uint32_t word = 1;
  Latency("rol", [&word] { asm volatile(TEN("rol $7, %0\n\t") : "+r"(word)); });
  Latency("paddd", [] { asm volatile(TEN("paddd %%xmm1, %%xmm0\n\t") ::: "xmm0"); });
  if (ProcessorHasAvx512Vl()) {
    Latency("vpternlogd xmm", [] { asm volatile(TEN("vpternlogd $0x96, %%xmm1, %%xmm2, %%xmm0\n\t") ::: "xmm0"); });
    Latency("vprold xmm", [] { asm volatile(TEN("vprold $7, %%xmm0, %%xmm0\n\t") ::: "xmm0"); });
  }
  if (ProcessorHasShaExtensions()) {
    Latency("sha1rnds4", [] { asm volatile(TEN("sha1rnds4 $0, %%xmm1, %%xmm0\n\t") ::: "xmm0"); });
    Latency("sha1nexte", [] { asm volatile(TEN("sha1nexte %%xmm1, %%xmm0\n\t") ::: "xmm0"); });
  }

  std::printf("block functions:\n");
  for (const Md5Path& path : Md5PathsThisProcessorRuns()) CyclesPerBlock(std::string("MD5 ") + path.name, path.blocks);
  for (const Sha1Path& path : Sha1PathsThisProcessorRuns()) CyclesPerBlock(std::string("SHA-1 ") + path.name, path.blocks);
}
