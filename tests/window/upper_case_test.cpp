// The upper case of the fields that show capitals: letters of every script
// map to their capitals, everything else stays as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "window/upper_case.h"

namespace {

TEST(UpperCase, MapsLettersOfEveryScriptAndKeepsTheRest) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"d41d8cd98f00b204e9800998ecf8427e", "D41D8CD98F00B204E9800998ECF8427E"},
      {"0123456789 .,:;-_/+=!?", "0123456789 .,:;-_/+=!?"},
      {"\xc3\xa9t\xc3\xa9 \xc3\xbf", "\xc3\x89T\xc3\x89 \xc5\xb8"},   // été ÿ -> ÉTÉ Ÿ
      {"\xc4\x81\xc4\x83\xc5\x82", "\xc4\x80\xc4\x82\xc5\x81"},       // āăł -> ĀĂŁ
      {"\xce\xb1\xcf\x89\xcf\x82", "\xce\x91\xce\xa9\xce\xa3"},       // αως -> ΑΩΣ
      {"\xd0\xb6\xd1\x8f\xd1\x97", "\xd0\x96\xd0\xaf\xd0\x87"},       // жяї -> ЖЯЇ
      {"\xef\xbd\x81", "\xef\xbc\xa1"},                               // fullwidth a -> A
      {"\xf0\x90\x90\xa8", "\xf0\x90\x90\x80"},                       // Deseret, outside the BMP
      {"\xc3\x9f", "\xc3\x9f"},  // ß has no one-character capital and stays
      {"\xe6\xbc\xa2\xe5\xad\x97", "\xe6\xbc\xa2\xe5\xad\x97"},       // 漢字: no case
      {"a\xff" "b\xc3" "c\xed\xa0\x80", "A\xff" "B\xc3" "C\xed\xa0\x80"},  // bad bytes pass
  };
  for (const Case& c : cases) EXPECT_EQ(ToUnicodeUpper(std::string_view(c.in)), c.out) << c.in;
}

TEST(UpperCase, EveryCapitalOfTheTableIsItselfUpperCase) {
  for (char32_t code = 0; code < 0x110000; ++code) {
    const char32_t upper = ToUnicodeUpper(code);
    ASSERT_EQ(ToUnicodeUpper(upper), upper) << std::hex << static_cast<std::uint32_t>(code);
  }
}

}  // namespace
