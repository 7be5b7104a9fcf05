// The current folder where the system's answer does not fit its first try,
// and where the system has no answer.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/emulation.h"
#include "tests/verify/in_folder.h"
#include "tests/support/temp_dir.h"
#include "verify/system_file.h"

namespace {

// A chain of folders whose whole name is longer than the 4096 bytes of a
// first try at it. No single call of the system takes a name that long, so
// they are made, and removed, one step at a time.
class DeepFolder : public ::testing::Test {
 protected:
  static constexpr int kDepth = 25;  // 25 names of 200 bytes and their separators: 5025 bytes
  const std::string step = std::string(200, 'd');

  ~DeepFolder() override {
    for (; made_ > 0; --made_) {
      if (::chdir("..") != 0 || ::rmdir(step.c_str()) != 0) break;
    }
  }

  // Makes the chain inside the current folder and goes to its end.
  void GoDown() {
    for (; made_ < kDepth; ++made_) {
      ASSERT_EQ(::mkdir(step.c_str(), 0700), 0);
      ASSERT_EQ(::chdir(step.c_str()), 0);
    }
  }

  const TempDir dir;
  const InFolder in{dir.path()};

 private:
  int made_ = 0;
};

TEST_F(DeepFolder, IsNamedWhole) {
  SKIP_UNDER_EMULATION("QEMU answers getcwd from a buffer of its own, which a name past 4096 bytes does not fit");
  std::string expected = std::filesystem::current_path().string();
  for (int i = 0; i < kDepth; ++i) expected += "/" + step;
  GoDown();
  EXPECT_EQ(CurrentDirectory(), expected);
}

// The folder the process is in was removed: the system cannot name it.
TEST(CurrentDirectory, IsThisFolderWhereTheSystemCannotNameIt) {
  const TempDir dir;
  const std::filesystem::path gone = dir.path() / "gone";
  std::filesystem::create_directory(gone);
  const InFolder in(gone);
  std::filesystem::remove(gone);
  EXPECT_EQ(CurrentDirectory(), ".");
}

}  // namespace
