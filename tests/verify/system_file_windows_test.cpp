// The current folder near the longest one Windows keeps.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/verify/in_folder.h"
#include "tests/support/temp_dir.h"
#include "text/wide_text_windows.h"
#include "verify/system_file.h"

namespace {

// A current folder's name, with the separator Windows adds at its end, must
// stay under MAX_PATH characters.
TEST(CurrentDirectory, OfAFolderNearTheLimitIsNamedWhole) {
  const TempDir dir;
  std::filesystem::path folder = dir.path();
  while (folder.native().size() + 21 < MAX_PATH - 1) folder /= std::wstring(20, L'd');
  std::filesystem::create_directories(folder);
  const InFolder in(folder);
  const std::wstring expected = std::filesystem::current_path().native();
  ASSERT_GT(expected.size(), MAX_PATH - 25u);
  EXPECT_EQ(CurrentDirectory(), Utf8FromWide(expected));
}

}  // namespace
