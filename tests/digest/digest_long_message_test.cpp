// A message of more than 4 GiB, fed from one buffer, carries the length into
// the upper half of the 64-bit counters. Takes tens of seconds: labelled
// "slow" so that a quick local run can leave it out (ctest -LE slow).
#include <gtest/gtest.h>

#include <random>

#include "tests/digest/tested_engines.h"

namespace {

template <typename Engine>
class LongMessageTest : public ::testing::Test {};

using Engines = ::testing::Types<Md5Engine, Sha1Engine>;
TYPED_TEST_SUITE(LongMessageTest, Engines);

TYPED_TEST(LongMessageTest, LengthCarriesPastTwoToThe32Bytes) {
  std::string chunk(1 << 20, '\0');
  std::mt19937 random(7);
  for (char& c : chunk) c = static_cast<char>(random());

  // 4 GiB in whole chunks, then 1,000,003 bytes more so that the last block
  // is incomplete and the padding runs over a carried length.
  const std::uint64_t chunks = (std::uint64_t{1} << 32) / chunk.size();
  const std::uint32_t tail = 1000003;

  typename TypeParam::Context context;
  TypeParam::Start(context);
  OracleDigest oracle(kOracleOf<TypeParam>);
  for (std::uint64_t i = 0; i < chunks; ++i) {
    TypeParam::Feed(context, chunk.data(), static_cast<std::uint32_t>(chunk.size()));
    oracle.Update(chunk.data(), chunk.size());
  }
  TypeParam::Feed(context, chunk.data(), tail);
  oracle.Update(chunk.data(), tail);

  const std::uint64_t total = chunks * chunk.size() + tail;
  EXPECT_EQ(context.processedLength + context.bufferedCount, total);
  EXPECT_EQ(context.processedLength >> 32, 1u);
  EXPECT_EQ(FinishHex<TypeParam>(context), oracle.FinishHex());
}

}  // namespace
