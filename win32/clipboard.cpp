#include "win32/clipboard.h"

#include <windows.h>

#include <cwchar>
#include <string_view>

#include "text/wide_text_windows.h"
#include "verify/system_encoding.h"

namespace {

// The clipboard is opened by one program at a time; another may hold it for
// a moment.
bool OpenTheClipboard() {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (::OpenClipboard(nullptr)) return true;
    ::Sleep(10);
  }
  return false;
}

// The bytes of a clipboard object, up to the first NUL of its kind.
template <typename Char>
std::basic_string<Char> Contents(UINT format) {
  const HANDLE data = ::GetClipboardData(format);
  if (!data) return {};
  const auto* text = static_cast<const Char*>(::GlobalLock(data));
  if (!text) return {};
  const std::size_t room = ::GlobalSize(data) / sizeof(Char);
  std::size_t length = 0;
  while (length < room && text[length] != Char{}) ++length;
  std::basic_string<Char> contents(text, length);
  ::GlobalUnlock(data);
  return contents;
}

}  // namespace

std::string Win32Clipboard::Text() const {
  if (!OpenTheClipboard()) return {};
  std::string text;
  if (::IsClipboardFormatAvailable(CF_UNICODETEXT))
    text = Utf8FromWide(Contents<wchar_t>(CF_UNICODETEXT));
  else if (::IsClipboardFormatAvailable(CF_TEXT))
    text = FromSystemEncoding(Contents<char>(CF_TEXT));
  ::CloseClipboard();
  return text;
}
