// The block functions the program starts on: the processor's fastest, from
// the first digest on. Every other test sets the choice itself first, so
// this one runs in a process of its own, where nothing has used the choice
// before it.
#include <gtest/gtest.h>

#include "digest/fastest_paths.h"
#include "digest/md5.h"
#include "digest/path_choice.h"
#include "digest/sha1.h"

namespace {

void StandInMd5(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  Md5BlocksPortable(state, blocks, count);
}
void StandInSha1(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  Sha1BlocksPortable(state, blocks, count);
}

TEST(PathChoice, TheFirstChoiceIsTheFastest) {
  // Stand-ins take the place of what the processor was found to run, so
  // that a portable start shows on any processor.
  ReplaceFastestPaths({{StandInMd5, "stand-in"}, {StandInSha1, "stand-in"}});
  EXPECT_EQ(ActiveMd5PathName(), "stand-in");
  EXPECT_EQ(ActiveSha1PathName(), "stand-in");
  EXPECT_EQ(ActiveMd5Blocks(), StandInMd5);
  EXPECT_EQ(ActiveSha1Blocks(), StandInSha1);
}

}  // namespace
