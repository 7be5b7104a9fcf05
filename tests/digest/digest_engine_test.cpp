// Both engines against an independent implementation, and the contract of
// their contexts: cleared when finished, untouched by an empty feed, whole
// blocks taken straight from the caller's memory.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/digest/tested_engines.h"

namespace {

template <typename Engine>
class EngineTest : public ::testing::Test {};

using Engines = ::testing::Types<Md5Engine, Sha1Engine>;
TYPED_TEST_SUITE(EngineTest, Engines);

// Compares raw bytes, padding included, so a context passes only if its whole memory was cleared.
template <typename Context>
bool IsAllZero(const Context& context) {
  Context zero;
  std::memset(&zero, 0, sizeof zero);
  return std::memcmp(&context, &zero, sizeof context) == 0;
}

// Random messages of random lengths, each fed in random pieces that favour
// the sizes around the block and padding boundaries, against the oracle.
template <typename Engine>
void CheckRandomMessages() {
  // The fixed seed gives each call the same messages, so a failure can be repeated from its round
  // number.
  std::mt19937_64 random(20261216);
  // A 64-byte block's padding takes a marker byte and an 8-byte length: 55 + 1 + 8 = 64 just fits,
  // while 56 spills into a second block.
  static constexpr std::size_t kBoundarySizes[] = {0, 1, 55, 56, 63, 64, 65};

  for (int round = 0; round < 600; ++round) {
    // The first 300 rounds take each length from 0 to 299 once, so every remainder of a block is
    // met; the later ones draw up to 5000.
    const std::size_t length = round < 300 ? static_cast<std::size_t>(round)
                                           : std::uniform_int_distribution<std::size_t>(0, 5000)(random);
    std::string message(length, '\0');
    for (char& c : message) c = static_cast<char>(random());

    std::vector<std::size_t> sizes;
    for (std::size_t left = length; left > 0;) {
      std::size_t size = random() % 3 == 0 ? kBoundarySizes[random() % 7] : static_cast<std::size_t>(random() % 200);
      // Cut to what is left, so the sizes add up to the message: with 10 bytes left, a drawn 64
      // becomes 10. Zeros use up nothing and go in as empty feeds.
      size = std::min(size, left);
      sizes.push_back(size);
      left -= size;
      if (random() % 4 == 0) sizes.push_back(0);
    }
    ASSERT_EQ(DigestInPieces<Engine>(message, sizes),
              OracleHex(kOracleOf<Engine>, message))
        << "length " << length << ", round " << round;
  }
}

TYPED_TEST(EngineTest, AgreesWithOracleOnRandomMessagesInRandomPieces) {
  ForEachPath([] { CheckRandomMessages<TypeParam>(); });
}

TYPED_TEST(EngineTest, FinishedContextIsZeroInEveryField) {
  // Besides the padding edge at 55 and 56, 64 leaves nothing over after a whole block and 100
  // leaves 36 bytes.
  for (std::size_t length : {0, 3, 55, 56, 64, 100}) {
    typename TypeParam::Context context;
    TypeParam::Start(context);
    const std::string message(length, 'x');
    TypeParam::Feed(context, message.data(), static_cast<std::uint32_t>(length));
    const std::string hex = FinishHex<TypeParam>(context);
    EXPECT_EQ(hex.size(), 2 * sizeof(typename TypeParam::Digest));
    EXPECT_TRUE(IsAllZero(context)) << "after a message of " << length << " bytes";
  }
}

TYPED_TEST(EngineTest, EmptyFeedReadsNothingAndChangesNothing) {
  typename TypeParam::Context context;
  TypeParam::Start(context);
  TypeParam::Feed(context, "abc", 3);
  typename TypeParam::Context before;
  // Copied as raw bytes because the comparison below covers padding, which an assignment need not
  // copy.
  std::memcpy(&before, &context, sizeof context);

  // The null pointer would crash a feed that read even one byte.
  TypeParam::Feed(context, nullptr, 0);
  EXPECT_EQ(std::memcmp(&before, &context, sizeof context), 0);
  EXPECT_EQ(FinishHex<TypeParam>(context), OracleHex(kOracleOf<TypeParam>, "abc"));
}

TYPED_TEST(EngineTest, WholeBlockIntoFreshContextBypassesTheBuffer) {
  typename TypeParam::Context context;
  TypeParam::Start(context);
  const std::string block(64, 'q');
  TypeParam::Feed(context, block.data(), 64);

  EXPECT_EQ(context.bufferedCount, 0u);
  EXPECT_EQ(context.processedLength, 64u);
  const std::uint8_t untouched[64] = {};
  // A 'q' found here would show that the block went through the buffer.
  EXPECT_EQ(std::memcmp(context.buffer, untouched, 64), 0) << "the block was copied";

  TypeParam::Feed(context, block.data(), 65);  // 64 straight through, 1 held
  EXPECT_EQ(context.bufferedCount, 1u);
  // Only whole blocks count as processed: of the 129 bytes fed, 128 are here and the last is in
  // bufferedCount.
  EXPECT_EQ(context.processedLength, 128u);
}

}  // namespace
