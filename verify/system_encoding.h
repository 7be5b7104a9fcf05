// Conversion between the window's UTF-8 text and the system's own encoding of
// file names and of the text it gives: on POSIX systems the locale's codeset,
// on Windows the ANSI code page.
//
// On POSIX systems bytes pass unchanged unless the codeset is not UTF-8 and
// the text holds a byte of 0x80 or above. The "C" and "POSIX" locales count
// as UTF-8: under them the system gives no encoding of its own, and a Linux
// desktop's file names are UTF-8. On Windows file names travel as UTF-16
// through the system's wide calls, which the file layer makes from UTF-8, so
// a name is never narrowed to the code page, which could not hold every
// character of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether the system's encoding is UTF-8. Asked of the system once per
// process.
bool SystemEncodingIsUtf8();

// A window text as a file name for the file layer. Empty when the text holds
// a character the system's encoding cannot represent (or, on Windows, bytes
// that are not UTF-8): no file can have that name, and a stand-in character
// could name some other file.
std::optional<std::string> ToSystemEncoding(std::string_view utf8);

// Text from the system in its own encoding (a command-line argument or the
// current directory on POSIX systems; 8-bit clipboard text on Windows) as
// window text. Bytes the encoding does not define are kept as they are.
std::string FromSystemEncoding(std::string_view bytes);
