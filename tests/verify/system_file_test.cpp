// Where the open dialog starts: the folder the process is in, as window text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/verify/in_folder.h"
#include "tests/support/temp_dir.h"
#include "verify/system_file.h"

namespace {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The system's own account, through the standard library, of a folder with
// a plain name and of one outside every single-byte code page.
TEST(CurrentDirectory, IsTheFolderTheProcessIsIn) {
  const TempDir dir;
  for (const char8_t* name : {u8"short", u8"\u03c8\u03c5\u03c7\u03ae \u0436\u0451\u043b\u0443\u0434\u044c"}) {
    const std::filesystem::path folder = dir.path() / name;
    std::filesystem::create_directory(folder);
    const InFolder in(folder);
    EXPECT_EQ(CurrentDirectory(), Utf8(std::filesystem::current_path()));
    EXPECT_TRUE(CurrentDirectory().ends_with(Utf8(name))) << CurrentDirectory();
  }
}

}  // namespace
