// Conversion between the window's UTF-8 text and the system's encoding of
// file names and command-line text, the locale's codeset.
//
// Bytes pass unchanged unless the codeset is not UTF-8 and the text holds a
// byte of 0x80 or above. The "C" and "POSIX" locales count as UTF-8: under
// them the system gives no encoding of its own, and a Linux desktop's file
// names are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether the locale's codeset is UTF-8. Asked of the system once per process.
bool SystemEncodingIsUtf8();

// A window text as a file name for the system. Empty when the text holds a
// character the codeset cannot represent: no file can have that name, and a
// stand-in character could name some other file.
std::optional<std::string> ToSystemEncoding(std::string_view utf8);

// System text (a command-line argument, the current directory) as window
// text. Bytes the codeset does not define are kept as they are.
std::string FromSystemEncoding(std::string_view bytes);
