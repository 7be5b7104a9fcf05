// The hash run on Windows: a name the ANSI code page cannot hold is found and
// hashed, and shown as the field holds it; a name past 260 characters goes to
// the system in its long form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "file/file_system_calls_windows.h"
#include "text/wide_text_windows.h"
#include "tests/verify/hash_run_fixture.h"

namespace {

TEST_F(HashRunTest, NameOutsideTheAnsiCodePageIsHashed) {
  const std::string utf8 = dir.path().string() + "\\\xce\xb5\xce\xb9\xce\xba\xcf\x8c\xce\xbd\xce\xb1 \xd0\xb6.iso";
  std::ofstream(std::filesystem::path(WideFromUtf8(utf8).value()), std::ios::binary) << content;
  HashFile(utf8, md5);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  EXPECT_EQ(model.Text(Field::sha1), SHA1);
  EXPECT_EQ(model.StatusText(), "Success");
  EXPECT_EQ(model.Text(Field::FileField), utf8);
}

std::vector<std::wstring> namesGiven;
void RecordName(const std::wstring& name) { namesGiven.push_back(name); }

// Windows refuses a name of 260 characters or more unless it is made full
// and prefixed with \\?\; Wine accepts it either way, so the names the run
// hands the system are watched: the existence check's and the open's.
TEST_F(HashRunTest, NamePast260CharactersReachesTheSystemInItsLongForm) {
  const std::string folder = dir.path().string() + "\\" + std::string(150, 'f');
  const std::string utf8 = folder + "\\" + std::string(150, 'g') + ".iso";
  std::filesystem::create_directories(std::filesystem::path(WideFromUtf8(folder).value()));
  std::ofstream(std::filesystem::path(WideFromUtf8(utf8).value()), std::ios::binary) << content;
  namesGiven.clear();
  const SystemNameWatcher previous = WatchSystemNames(RecordName);
  HashFile(utf8, md5);
  WatchSystemNames(previous);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  ASSERT_GE(namesGiven.size(), 2u) << "the existence check and the open";
  for (const std::wstring& given : namesGiven)
    EXPECT_EQ(given.rfind(L"\\\\?\\", 0), 0u) << Utf8FromWide(given);
}

}  // namespace
