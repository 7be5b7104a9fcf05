// The hash run on Windows: a name the ANSI code page cannot hold is found and
// hashed, and shown as the field holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "text/wide_text_windows.h"
#include "tests/support/hash_run_fixture.h"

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

}  // namespace
