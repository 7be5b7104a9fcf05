// Which block functions run, against the kernel's own account of the
// processor: a wrong CPUID test would silently run the slow path here, or
// die of an illegal instruction on a processor without the extensions. And
// each processor-specific function against the portable one.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <vector>

#include "digest/md5_avx512.h"
#include "digest/sha1_shani.h"
#include "digest/transform_choice.h"
#include "digest/transforms.h"
#include "tests/support/cpu_flags.h"

namespace {

// Whether the kernel says this processor has all of `needed`.
std::optional<bool> KernelSays(std::initializer_list<const char*> needed) {
  const auto flags = KernelCpuFlags();
  if (!flags) return std::nullopt;
  return std::all_of(needed.begin(), needed.end(), [&](const char* flag) { return flags->count(flag) > 0; });
}

std::optional<bool> KernelSaysShaExtensions() { return KernelSays({"sha_ni", "ssse3", "sse4_1"}); }
std::optional<bool> KernelSaysAvx512Vl() { return KernelSays({"avx512f", "avx512vl"}); }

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
  const std::optional<bool> hasSha = KernelSaysShaExtensions();
  if (!hasSha) GTEST_SKIP() << "the system gives no independent account of the processor";
  EXPECT_EQ(ProcessorHasShaExtensions(), *hasSha);

  UsePortableTransforms(false);
  EXPECT_EQ(ActiveSha1PathName(), *hasSha ? "sha-ni" : "portable");
  EXPECT_EQ(ActiveSha1Blocks() == Sha1BlocksShaNi, *hasSha);

  UsePortableTransforms(true);
  EXPECT_EQ(ActiveSha1PathName(), "portable");
  EXPECT_EQ(ActiveSha1Blocks(), Sha1BlocksPortable);

  UsePortableTransforms(false);
  EXPECT_EQ(ActiveSha1PathName(), *hasSha ? "sha-ni" : "portable");
  EXPECT_EQ(ActiveSha1Blocks() == Sha1BlocksShaNi, *hasSha);
}

// The SHA extensions' block function against the portable one, block run by
// block run. Skipped only where the kernel says the processor cannot run it.
TEST(Sha1Path, ShaExtensionsMatchThePortableFunction) {
  const std::optional<bool> hasSha = KernelSaysShaExtensions();
  if (hasSha == false) GTEST_SKIP() << "this processor has no SHA extensions";
  if (!hasSha && !ProcessorHasShaExtensions()) GTEST_SKIP() << "CPUID reports no SHA extensions";
  ExpectSameAsPortable<5>(Sha1BlocksPortable, Sha1BlocksShaNi);
}

// MD5 on AVX-512 runs where the processor has it and it is the faster one;
// elsewhere, and whenever the portable functions are forced, the portable
// function does.
TEST(Md5Path, IsOneTheProcessorCanRun) {
  const std::optional<bool> hasAvx512 = KernelSaysAvx512Vl();
  if (!hasAvx512) GTEST_SKIP() << "the system gives no independent account of the processor";
  EXPECT_EQ(ProcessorHasAvx512Vl(), *hasAvx512);

  UsePortableTransforms(false);
  const std::string_view chosen = ActiveMd5PathName();
  EXPECT_TRUE(chosen == "portable" || (*hasAvx512 && chosen == "avx512")) << chosen;
  EXPECT_EQ(ActiveMd5Blocks() == Md5BlocksAvx512, chosen == "avx512");

  UsePortableTransforms(true);
  EXPECT_EQ(ActiveMd5PathName(), "portable");
  EXPECT_EQ(ActiveMd5Blocks(), Md5BlocksPortable);
  UsePortableTransforms(false);
}

TEST(Md5Path, Avx512MatchesThePortableFunction) {
  const std::optional<bool> hasAvx512 = KernelSaysAvx512Vl();
  if (hasAvx512 == false) GTEST_SKIP() << "this processor has no AVX-512VL";
  if (!hasAvx512 && !ProcessorHasAvx512Vl()) GTEST_SKIP() << "CPUID reports no AVX-512VL";
  ExpectSameAsPortable<4>(Md5BlocksPortable, Md5BlocksAvx512);
}

}  // namespace
