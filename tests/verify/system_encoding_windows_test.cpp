// The ANSI code page that text from the system comes in, converted to the
// window's UTF-8. Wine takes the code page from LC_ALL; CTest runs this
// program once under each code page it names in ULVO_CODE_PAGE.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "digest/file_digest.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "verify/system_encoding.h"

namespace {

struct CodePageCase {
  UINT codePage;
  std::string bytes;  // in that code page
  std::string utf8;   // as the window shows them
};

const CodePageCase kCases[] = {
    {1252, "caf\xe9 \xfc" "ber", "caf\xc3\xa9 \xc3\xbc" "ber"},      // café über
    {1251, "\xe6\xb8\xeb\xf3\xe4\xfc", "\xd0\xb6\xd1\x91\xd0\xbb\xd1\x83\xd0\xb4\xd1\x8c"},  // жёлудь
};

TEST(SystemEncodingWindows, TextFromTheSystemIsConvertedFromItsCodePage) {
  const char* expected = std::getenv("ULVO_CODE_PAGE");
  ASSERT_NE(expected, nullptr) << "CTest names the code page this run is under";
  ASSERT_EQ(::GetACP(), static_cast<UINT>(std::stoul(expected))) << "the code page comes from LC_ALL";
  EXPECT_FALSE(SystemEncodingIsUtf8());
  for (const CodePageCase& c : kCases) {
    if (c.codePage != ::GetACP()) continue;
    EXPECT_EQ(FromSystemEncoding(c.bytes), c.utf8);
  }
  EXPECT_EQ(FromSystemEncoding("plain ascii"), "plain ascii");
}

// Names go to the file system as UTF-16 made from UTF-8: a name is never
// narrowed to the code page, so every character of it stays, and only
// bytes that are not UTF-8 name no file.
TEST(SystemEncodingWindows, FileNamesStayUtf8WhateverTheCodePage) {
  const std::string greek = "\xcf\x88\xcf\x85\xcf\x87\xce\xae.bin";  // ψυχή.bin
  EXPECT_EQ(ToSystemEncoding(greek), greek);
  EXPECT_EQ(ToSystemEncoding("bad \xff name"), std::nullopt);
}

// Files named in the letters of either code page and outside both are read
// under the code page of this run, each by the name the window holds.
TEST(SystemEncodingWindows, FilesNamedInAndOutsideTheCodePageAreRead) {
  const TempDir dir;
  const std::string content = "The file its publisher meant.\n";
  for (const char8_t* name : {u8"\u0436\u0451\u043b\u0443\u0434\u044c.iso", u8"caf\u00e9 \u00fcber.iso",
                              u8"\u03c8\u03c5\u03c7\u03ae.iso"}) {
    const std::filesystem::path path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << content;
    const std::u8string utf8 = path.u8string();
    const std::optional<std::string> systemName = ToSystemEncoding(std::string(utf8.begin(), utf8.end()));
    ASSERT_TRUE(systemName.has_value());
    EXPECT_EQ(Md5ToHex(Md5OfFile(*systemName, FileReadPieceSize)), OracleHex(OracleAlgorithm::Md5, content));
  }
}

}  // namespace
