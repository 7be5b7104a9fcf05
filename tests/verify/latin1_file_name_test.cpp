// The hash run under a locale whose codeset is ISO-8859-1: names reach the
// file system in that encoding, and the window keeps showing them as typed.
// Runs in its own process with LC_ALL and LOCPATH set by CTest, since the
// codeset is asked only once per process.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/emulation.h"
#include "tests/support/fake_read.h"
#include "tests/verify/hashed_file.h"
#include "verify/system_encoding.h"

namespace {

const std::string kCafeUtf8 = "caf\xc3\xa9 \xc3\xbc" "ber.bin";  // "café über.bin" as the window holds it
const std::string kCafeLatin1 = "caf\xe9 \xfc" "ber.bin";     // the same name in ISO-8859-1

class Latin1Test : public ::testing::Test, protected HashedFileFixture {
 protected:
  void SetUp() override {
    SKIP_UNDER_EMULATION("the cross compiler's C library has no conversions but UTF-8's (no gconv modules)");
    ASSERT_FALSE(SystemEncodingIsUtf8()) << "the test needs the ISO-8859-1 locale from CTest";
    std::ofstream(dir.File(kCafeLatin1), std::ios::binary) << content;
  }
};

TEST_F(Latin1Test, ConversionGoesBothWaysAndLeavesAsciiAlone) {
  EXPECT_EQ(ToSystemEncoding(kCafeUtf8), kCafeLatin1);
  EXPECT_EQ(FromSystemEncoding(kCafeLatin1), kCafeUtf8);
  EXPECT_EQ(ToSystemEncoding("plain/ascii name"), "plain/ascii name");
  EXPECT_EQ(ToSystemEncoding("price \xe2\x82\xac"), std::nullopt) << "no euro sign in ISO-8859-1";
}

TEST_F(Latin1Test, FileIsHashedUnderTheConvertedName) {
  HashFile(dir.File(kCafeUtf8), md5);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  EXPECT_EQ(model.Text(Field::sha1), SHA1);
  EXPECT_EQ(model.StatusText(), "Success");
}

TEST_F(Latin1Test, ErrorTextShowsTheNameAsTheFieldHoldsIt) {
  const ReadFailsAfter failing(0);
  HashFile(dir.File(kCafeUtf8), md5);
  EXPECT_EQ(model.StatusText(), "Error opening file: " + dir.File(kCafeUtf8));
}

TEST_F(Latin1Test, NameTheCodesetCannotHoldNamesNoFile) {
  HashFile(dir.File("caf\xe2\x82\xac"), md5);
  EXPECT_EQ(model.StatusText(), "That file doesn't exist");
}

}  // namespace
