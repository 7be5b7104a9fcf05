// UTF-8 and UTF-16 for Windows' wide calls: names and texts that pass
// through them keep every character, and what is not text in one form says
// so in the other.
#include <gtest/gtest.h>

#include <string>

#include "text/wide_text_windows.h"

namespace {

TEST(WideText, Utf8FromWide) {
  const struct {
    const char* what;
    std::wstring wide;
    std::string utf8;
  } cases[] = {
      {"nothing", L"", ""},
      {"ASCII", L"download.iso", "download.iso"},
      {"two-byte and three-byte characters", L"\u03c8\u00fc\u20ac", "\xcf\x88\xc3\xbc\xe2\x82\xac"},
      {"a surrogate pair", L"\xd83d\xde00", "\xf0\x9f\x98\x80"},
      // A name that Windows holds may be any UTF-16 units, and must still be
      // shown: each unit that is no character becomes U+FFFD.
      {"a lone high surrogate", L"a\xd800z", "a\xef\xbf\xbdz"},
      {"a lone low surrogate at the end", L"a\xdc00", "a\xef\xbf\xbd"},
      {"two high surrogates", L"\xd800\xd800", "\xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.what;
}

TEST(WideText, WideFromUtf8) {
  EXPECT_EQ(WideFromUtf8(""), std::wstring());
  EXPECT_EQ(WideFromUtf8("\xcf\x88 \xf0\x9f\x98\x80"), std::wstring(L"\u03c8 \xd83d\xde00"));
  // Bytes that are not UTF-8 have no wide form: no file can have that name.
  EXPECT_EQ(WideFromUtf8("bad \xff name"), std::nullopt);
  EXPECT_EQ(WideFromUtf8("\xed\xa0\x80"), std::nullopt);  // a surrogate written as UTF-8
}

}  // namespace
