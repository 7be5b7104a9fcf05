/*
 * Checks that names are UTF-8 without converting them, and turns ANSI text into UTF-8 by way of
 * UTF-16.
 */
#include <windows.h>

#include <algorithm>

#include "text/wide_text_windows.h"
#include "verify/system_encoding.h"

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool SystemEncodingIsUtf8() {
  static const bool utf8 = ::GetACP() == CP_UTF8;
  return utf8;
}

// The file layer takes UTF-8 and makes UTF-16 of it; only bytes that are
// not UTF-8 name no file.
std::optional<std::string> ToSystemEncoding(std::string_view utf8) {
  if (!WideFromUtf8(utf8)) return std::nullopt;
  return std::string(utf8);
}

std::string FromSystemEncoding(std::string_view bytes) {
  if (SystemEncodingIsUtf8() || IsAscii(bytes)) return std::string(bytes);
  const int size = static_cast<int>(bytes.size());
  // Without a buffer the call only returns the length needed, or 0 on a byte the code page does
  // not define, and the text is then kept as it came. Empty text, for which the call would fail,
  // has already returned through IsAscii.
  const int length = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::string(bytes);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return Utf8FromWide(wide);
}
