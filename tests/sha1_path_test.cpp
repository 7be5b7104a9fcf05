// Which SHA-1 block function runs, against the kernel's own account of the
// processor: a wrong CPUID test would silently run the slow path here, or
// die of an illegal instruction on a processor without the extensions.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "digest/sha1_shani.h"
#include "digest/transform_choice.h"
#include "digest/transforms.h"
#include "tests/support/cpu_flags.h"

namespace {

// Whether the kernel says this processor has everything Sha1BlocksShaNi needs.
std::optional<bool> KernelSaysShaExtensions() {
  const auto flags = KernelCpuFlags();
  if (!flags) return std::nullopt;
  return flags->count("sha_ni") && flags->count("ssse3") && flags->count("sse4_1");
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
  std::mt19937 random(11);
  std::vector<std::uint8_t> blocks(64 * 50);
  for (int round = 0; round < 200; ++round) {
    for (auto& byte : blocks) byte = static_cast<std::uint8_t>(random());
    std::uint32_t portable[5], fast[5];
    for (int i = 0; i < 5; ++i) portable[i] = fast[i] = static_cast<std::uint32_t>(random());
    const std::size_t count = random() % 50 + 1;
    Sha1BlocksPortable(portable, blocks.data(), count);
    Sha1BlocksShaNi(fast, blocks.data(), count);
    ASSERT_EQ(std::vector<std::uint32_t>(portable, portable + 5),
              std::vector<std::uint32_t>(fast, fast + 5)) << "round " << round;
  }
}

}  // namespace
