// Which block functions run, against the kernel's own account of the
// processor: a wrong CPUID test would silently run the slow path here, or
// die of an illegal instruction on a processor without the extensions. And
// each processor-specific function against the portable one.
#include <cpuid.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <map>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "digest/fastest_paths.h"
#include "digest/md5.h"
#include "digest/md5_avx512.h"
#include "digest/md5_path_choice.h"
#include "digest/sha1.h"
#include "digest/sha1_avx2.h"
#include "digest/sha1_processor_paths.h"
#include "digest/sha1_shani.h"
#include "digest/sha1_ssse3.h"
#include "digest/path_choice.h"
#include "digest/x86_cpuid.h"
#include "tests/digest/cpu_flags.h"
#include "tests/support/emulation.h"

namespace {

// QEMU's processor is not this machine's: the kernel's account of the
// processor is this machine's, and QEMU may announce what it does not carry
// out.
constexpr const char* kProcessorIsQemus =
    "the kernel tells this machine's processor, and QEMU's announces features it does not carry out";

// Whether the kernel says this processor has all of `needed`.
std::optional<bool> KernelSays(std::initializer_list<const char*> needed) {
  const auto flags = KernelCpuFlags();
  if (!flags) return std::nullopt;
  return std::all_of(needed.begin(), needed.end(), [&](const char* flag) { return flags->count(flag) > 0; });
}

std::optional<bool> KernelSaysShaExtensions() { return KernelSays({"sha_ni", "ssse3", "sse4_1"}); }
std::optional<bool> KernelSaysAvx512Vl() { return KernelSays({"avx512f", "avx512vl"}); }
std::optional<bool> KernelSaysAvx2() { return KernelSays({"avx2", "bmi2"}); }
std::optional<bool> KernelSaysSsse3() { return KernelSays({"ssse3"}); }

// The SHA-1 path the kernel's account of the processor calls for.
std::optional<std::string_view> KernelSha1Path() {
  const std::optional<bool> sha = KernelSaysShaExtensions(), avx2 = KernelSaysAvx2(), ssse3 = KernelSaysSsse3();
  if (!sha || !avx2 || !ssse3) return std::nullopt;
  return *sha ? "sha-ni" : *avx2 ? "avx2" : *ssse3 ? "ssse3" : "portable";
}

// Random runs of blocks through both functions, from random chaining values.
template <std::size_t kWords, typename BlockFunction>
void ExpectSameAsPortable(BlockFunction portableBlocks, BlockFunction otherBlocks) {
  std::mt19937 random(11);
  std::vector<std::uint8_t> blocks(64 * 50);
  for (int round = 0; round < 200; ++round) {
    for (auto& byte : blocks) byte = static_cast<std::uint8_t>(random());
    std::uint32_t portable[kWords], other[kWords];
    for (std::size_t i = 0; i < kWords; ++i) portable[i] = other[i] = static_cast<std::uint32_t>(random());
    const std::size_t count = random() % 50 + 1;
    portableBlocks(portable, blocks.data(), count);
    otherBlocks(other, blocks.data(), count);
    ASSERT_EQ(std::vector<std::uint32_t>(portable, portable + kWords),
              std::vector<std::uint32_t>(other, other + kWords)) << "round " << round;
  }
}

TEST(Sha1Path, IsTheOneTheProcessorCallsFor) {
  SKIP_UNDER_EMULATION(kProcessorIsQemus);
  const std::optional<std::string_view> expected = KernelSha1Path();
  if (!expected) GTEST_SKIP() << "the system gives no independent account of the processor";
  EXPECT_EQ(ProcessorHasShaExtensions(), *KernelSaysShaExtensions());
  EXPECT_EQ(ProcessorHasAvx2(), *KernelSaysAvx2());
  EXPECT_EQ(ProcessorHasSsse3(), *KernelSaysSsse3());

  UsePortablePaths(false);
  EXPECT_EQ(ActiveSha1PathName(), *expected);

  UsePortablePaths(true);
  EXPECT_EQ(ActiveSha1PathName(), "portable");
  EXPECT_EQ(ActiveSha1Blocks(), Sha1BlocksPortable);

  UsePortablePaths(false);
  EXPECT_EQ(ActiveSha1PathName(), *expected);
  EXPECT_EQ(ActiveSha1Blocks() == Sha1BlocksShaNi, *expected == "sha-ni");
}

// What each block function needs, read from the words of processors that
// lack one thing or another: a check that missed one would run an
// instruction the processor does not have, or registers the system does
// not save, and the program would die of it there and nowhere else.
TEST(ProcessorChecks, EachFunctionRunsOnlyWhereTheProcessorHasAllItNeeds) {
  constexpr std::uint32_t kSse = bit_SSSE3 | bit_SSE4_1;
  constexpr std::uint32_t kAvx = kSse | bit_OSXSAVE | bit_AVX;
  constexpr std::uint32_t kAvx2 = bit_AVX2 | bit_BMI | bit_BMI2;
  constexpr std::uint32_t kAvx512 = bit_AVX512F | bit_AVX512VL;
  constexpr std::uint64_t kAvxSaved = 0x7, kAvx512Saved = 0xE7;
  const struct {
    const char* what;
    CpuidWords processor;
    Sha1Features sha1;  // SHA extensions, AVX2, SSSE3
    bool avx512;
  } cases[] = {
      {"nothing but SSE2", {0, 0, 0}, {false, false, false}, false},
      {"SSSE3 alone (Core 2)", {bit_SSSE3, 0, 0}, {false, false, true}, false},
      {"AVX2 with BMI1 and BMI2, saved (Haswell)", {kAvx, kAvx2, kAvxSaved}, {false, true, true}, false},
      {"AVX2 without BMI2", {kAvx, bit_AVX2 | bit_BMI, kAvxSaved}, {false, false, true}, false},
      {"AVX2 without BMI1", {kAvx, bit_AVX2 | bit_BMI2, kAvxSaved}, {false, false, true}, false},
      {"AVX2 whose upper halves the system does not save", {kAvx, kAvx2, 0x3}, {false, false, true}, false},
      {"AVX2 without OSXSAVE", {kSse | bit_AVX, kAvx2, 0}, {false, false, true}, false},
      {"SHA extensions without AVX (Goldmont)", {kSse, bit_SHA, 0}, {true, false, true}, false},
      {"SHA extensions without SSE4.1", {bit_SSSE3, bit_SHA, 0}, {false, false, true}, false},
      {"everything, saved (Ice Lake)", {kAvx, kAvx2 | bit_SHA | kAvx512, kAvx512Saved}, {true, true, true}, true},
      {"AVX-512F without VL", {kAvx, kAvx2 | bit_AVX512F, kAvx512Saved}, {false, true, true}, false},
      {"AVX-512 whose registers the system does not save",
       {kAvx, kAvx2 | kAvx512, kAvxSaved}, {false, true, true}, false},
  };
  for (const auto& c : cases) {
    const Sha1Features sha1 = ProcessorSha1Features(c.processor);
    EXPECT_EQ(sha1.shaExtensions, c.sha1.shaExtensions) << c.what;
    EXPECT_EQ(sha1.avx2, c.sha1.avx2) << c.what;
    EXPECT_EQ(sha1.ssse3, c.sha1.ssse3) << c.what;
    EXPECT_EQ(ProcessorHasAvx512Vl(c.processor), c.avx512) << c.what;
  }
}

// Which SHA-1 functions a processor runs, from what it has: the fastest last.
TEST(Sha1Path, ChosenFromWhatTheProcessorHas) {
  const struct {
    Sha1Features features;
    std::vector<std::string_view> paths;
  } cases[] = {
      {{false, false, false}, {"portable"}},
      {{false, false, true}, {"portable", "ssse3"}},
      {{false, true, true}, {"portable", "ssse3", "avx2"}},
      {{true, true, true}, {"portable", "ssse3", "avx2", "sha-ni"}},
      {{true, false, true}, {"portable", "ssse3", "sha-ni"}},
  };
  const std::map<std::string_view, Sha1Blocks> functions = {
      {"portable", Sha1BlocksPortable}, {"ssse3", Sha1BlocksSsse3}, {"avx2", Sha1BlocksAvx2},
      {"sha-ni", Sha1BlocksShaNi}};
  for (const auto& c : cases) {
    std::vector<std::string_view> names;
    for (const Sha1Path& path : Sha1PathsFor(c.features)) {
      names.push_back(path.name);
      EXPECT_EQ(path.blocks, functions.at(path.name)) << path.name;
    }
    EXPECT_EQ(names, c.paths);
  }
}

// Every SHA-1 function this processor runs against the portable one, block
// run by block run, odd and even counts of blocks alike.
TEST(Sha1Path, EveryPathMatchesThePortableFunction) {
  SKIP_UNDER_EMULATION(kProcessorIsQemus);
  const std::vector<Sha1Path> paths = Sha1PathsThisProcessorRuns();
  for (const Sha1Path& path : paths) {
    SCOPED_TRACE(path.name);
    ExpectSameAsPortable<5>(Sha1BlocksPortable, path.blocks);
  }
  if (const std::optional<std::string_view> expected = KernelSha1Path()) {
    EXPECT_EQ(paths.back().name, *expected) << "the fastest path this processor runs";
  }
}

// The SHA extensions' block function against the portable one, block run by
// block run. Skipped only where the kernel says the processor cannot run it.
TEST(Sha1Path, ShaExtensionsMatchThePortableFunction) {
  SKIP_UNDER_EMULATION(kProcessorIsQemus);
  const std::optional<bool> hasSha = KernelSaysShaExtensions();
  if (hasSha == false) GTEST_SKIP() << "this processor has no SHA extensions";
  if (!hasSha && !ProcessorHasShaExtensions()) GTEST_SKIP() << "CPUID reports no SHA extensions";
  ExpectSameAsPortable<5>(Sha1BlocksPortable, Sha1BlocksShaNi);
}

// MD5 on AVX-512 runs where the processor has it and it is the faster one;
// elsewhere, and whenever the portable functions are forced, the portable
// function does.
TEST(Md5Path, IsOneTheProcessorCanRun) {
  SKIP_UNDER_EMULATION(kProcessorIsQemus);
  const std::optional<bool> hasAvx512 = KernelSaysAvx512Vl();
  if (!hasAvx512) GTEST_SKIP() << "the system gives no independent account of the processor";
  EXPECT_EQ(ProcessorHasAvx512Vl(), *hasAvx512);

  UsePortablePaths(false);
  const std::string_view chosen = ActiveMd5PathName();
  EXPECT_TRUE(chosen == "portable" || (*hasAvx512 && chosen == "avx512")) << chosen;
  EXPECT_EQ(ActiveMd5Blocks() == Md5BlocksAvx512, chosen == "avx512");

  UsePortablePaths(true);
  EXPECT_EQ(ActiveMd5PathName(), "portable");
  EXPECT_EQ(ActiveMd5Blocks(), Md5BlocksPortable);
  UsePortablePaths(false);
}

// Which MD5 function runs, from what the processor has and how the two
// functions' tries were timed (in nanoseconds): a table of measured figures
// in place of a race that this processor may not be able to run.
TEST(Md5Path, ChosenFromTheProcessorAndTheTimings) {
  using std::chrono::nanoseconds;
  const struct {
    const char* what;
    bool hasAvx512;
    std::vector<nanoseconds> portable, avx512;
    const char* chosen;
  } cases[] = {
      {"AVX-512 faster in every try", true, {nanoseconds(900), nanoseconds(950)}, {nanoseconds(700), nanoseconds(720)},
       "avx512"},
      {"AVX-512 slower in every try", true, {nanoseconds(700), nanoseconds(720)}, {nanoseconds(900), nanoseconds(950)},
       "portable"},
      {"a draw", true, {nanoseconds(800)}, {nanoseconds(800)}, "portable"},
      {"the best tries count, not the first", true, {nanoseconds(5000), nanoseconds(800)},
       {nanoseconds(700), nanoseconds(9000)}, "avx512"},
      {"a slow try of the portable one alone does not decide", true, {nanoseconds(9000), nanoseconds(600)},
       {nanoseconds(700), nanoseconds(700)}, "portable"},
      {"no AVX-512, however the figures read", false, {nanoseconds(900)}, {nanoseconds(100)}, "portable"},
  };
  for (const auto& c : cases) {
    const Md5Path path = ChooseMd5Path(c.hasAvx512, Md5Timings{c.portable, c.avx512});
    EXPECT_STREQ(path.name, c.chosen) << c.what;
    EXPECT_EQ(path.blocks == Md5BlocksAvx512, std::string_view(c.chosen) == "avx512") << c.what;
  }
}

// The timings are of the functions they are named after: a slow stand-in
// for AVX-512 shows in its tries and in none of the portable function's.
void SlowMd5(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
  while (std::chrono::steady_clock::now() < until) {
  }
  Md5BlocksPortable(state, blocks, count);
}

TEST(Md5Path, EachFunctionIsTimedUnderItsOwnName) {
  const Md5Timings timings = MeasureMd5Paths(Md5BlocksPortable, SlowMd5);
  ASSERT_FALSE(timings.avx512.empty());
  ASSERT_EQ(timings.portable.size(), timings.avx512.size());
  for (const std::chrono::nanoseconds took : timings.avx512) EXPECT_GE(took, std::chrono::milliseconds(2));
  EXPECT_LT(*std::min_element(timings.portable.begin(), timings.portable.end()), std::chrono::milliseconds(2));
  EXPECT_STREQ(ChooseMd5Path(true, timings).name, "portable");
}

// What the program hands the timing: the portable function as the portable
// one and AVX-512's as AVX-512's, and only where the processor has AVX-512;
// the path it then runs is the one the timings favour. A stand-in takes the
// timings' place and records what it was handed.
struct RecordedMeasure {
  static inline std::vector<std::pair<Md5Blocks, Md5Blocks>> handed;
  static inline bool avx512Faster = false;
  static Md5Timings Measure(Md5Blocks portable, Md5Blocks avx512) {
    handed.emplace_back(portable, avx512);
    using std::chrono::nanoseconds;
    return avx512Faster ? Md5Timings{{nanoseconds(900)}, {nanoseconds(700)}}
                        : Md5Timings{{nanoseconds(700)}, {nanoseconds(900)}};
  }
};

TEST(Md5Path, TheTimingIsHandedEachFunctionUnderItsOwnName) {
  for (const bool avx512Faster : {true, false}) {
    RecordedMeasure::handed.clear();
    RecordedMeasure::avx512Faster = avx512Faster;
    const Md5Path path = FastestMd5PathFor(true, RecordedMeasure::Measure);
    EXPECT_EQ(RecordedMeasure::handed, (std::vector<std::pair<Md5Blocks, Md5Blocks>>{{Md5BlocksPortable, Md5BlocksAvx512}}));
    EXPECT_EQ(path.blocks, avx512Faster ? Md5BlocksAvx512 : Md5BlocksPortable);
  }
  RecordedMeasure::handed.clear();
  RecordedMeasure::avx512Faster = true;
  EXPECT_EQ(FastestMd5PathFor(false, RecordedMeasure::Measure).blocks, Md5BlocksPortable);
  EXPECT_TRUE(RecordedMeasure::handed.empty()) << "a processor without AVX-512 timed it";
}

// Forcing the portable functions forces both, whatever this processor would
// run: stand-ins for faster functions take the processor's place, so that
// the force is seen where the portable functions are the fastest anyway.
void StandInMd5(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  Md5BlocksPortable(state, blocks, count);
}
void StandInSha1(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  Sha1BlocksPortable(state, blocks, count);
}

TEST(PathChoice, ForcingThePortableFunctionsForcesBoth) {
  const FastestPaths processor = ReplaceFastestPaths({{StandInMd5, "stand-in"}, {StandInSha1, "stand-in"}});
  UsePortablePaths(false);
  EXPECT_EQ(ActiveMd5PathName(), "stand-in");
  EXPECT_EQ(ActiveSha1PathName(), "stand-in");
  EXPECT_EQ(ActiveMd5Blocks(), StandInMd5);
  EXPECT_EQ(ActiveSha1Blocks(), StandInSha1);

  UsePortablePaths(true);
  EXPECT_EQ(ActiveMd5PathName(), "portable");
  EXPECT_EQ(ActiveSha1PathName(), "portable");
  EXPECT_EQ(ActiveMd5Blocks(), Md5BlocksPortable);
  EXPECT_EQ(ActiveSha1Blocks(), Sha1BlocksPortable);

  ReplaceFastestPaths(processor);
  UsePortablePaths(false);
}

TEST(Md5Path, Avx512MatchesThePortableFunction) {
  SKIP_UNDER_EMULATION(kProcessorIsQemus);
  const std::optional<bool> hasAvx512 = KernelSaysAvx512Vl();
  if (hasAvx512 == false) GTEST_SKIP() << "this processor has no AVX-512VL";
  if (!hasAvx512 && !ProcessorHasAvx512Vl()) GTEST_SKIP() << "CPUID reports no AVX-512VL";
  ExpectSameAsPortable<4>(Md5BlocksPortable, Md5BlocksAvx512);
}

}  // namespace
