// Unicode upper case for the window's upper-case fields, without a Unicode
// library: the simple (one to one) mapping of the Unicode Character Database.
#pragma once

#include <string>
#include <string_view>

// The text with every character that has an upper-case form replaced by it.
// Digits, punctuation and characters without a capital are unchanged, and so
// is the number of characters. Bytes that are not valid UTF-8 pass through
// untouched.
std::string ToUnicodeUpper(std::string_view utf8);

// The simple upper-case mapping of one code point.
char32_t ToUnicodeUpper(char32_t code);
