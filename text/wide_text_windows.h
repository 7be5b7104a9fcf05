// Windows speaks UTF-16 in its wide calls; the program's text is UTF-8.
// Built for Windows only, and used by every part of the program that hands
// names or text to Windows or takes them from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The UTF-16 form of UTF-8 text; nothing when the bytes are not UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);

// The UTF-8 form of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);
