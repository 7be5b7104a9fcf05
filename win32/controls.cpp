/*
 * Wraps the window and font calls so that callers deal only in UTF-8. Text going to a control is
 * widened first, and text that is not valid UTF-8 becomes empty; text read back is narrowed again.
 * Fonts are created here but released by the caller, and must outlive the controls that use them.
 */
#include "win32/controls.h"

#include "text/wide_text_windows.h"

HWND CreateChild(HWND parent, const wchar_t* windowClass, std::string_view text, DWORD style, Box place, int id,
                 DWORD extendedStyle) {
  const std::wstring wide = WideFromUtf8(text).value_or(L"");
  // For a child window the menu argument carries the control's id, which comes back in WM_COMMAND.
  // The instance is taken from the parent.
  return ::CreateWindowExW(extendedStyle, windowClass, wide.c_str(), WS_CHILD | WS_VISIBLE | style, place.left,
                           place.top, place.width, place.height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
}

HWND CreateHiddenLabel(HWND parent, std::string_view text) {
  // CreateChild makes every control visible, so the label is hidden afterwards.
  const HWND label = CreateChild(parent, L"STATIC", text, SS_NOPREFIX, {0, 0, 0, 0});
  ::ShowWindow(label, SW_HIDE);
  return label;
}

std::string TextOf(HWND control) {
  // One more than the length, because GetWindowTextW also writes a NUL; the resize then cuts to
  // the count it returns.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return Utf8FromWide(text);
}

void SetText(HWND control, std::string_view utf8) {
  ::SetWindowTextW(control, WideFromUtf8(utf8).value_or(L"").c_str());
}

HFONT DefaultFont(int height, bool bold, bool underline) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  // A negative height asks for the character height, a positive one for the cell height, which
  // includes internal leading. 0 leaves the system's own size.
  if (height != 0) font.lfHeight = -height;
  if (bold) font.lfWeight = FW_BOLD;
  font.lfUnderline = underline;
  font.lfQuality = ANTIALIASED_QUALITY;
  return ::CreateFontIndirectW(&font);
}

namespace {

// A callback of the system's own calling convention (stdcall on 32-bit
// Windows), which a lambda does not have.
BOOL CALLBACK SetFontOf(HWND child, LPARAM font) {
  ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  // TRUE keeps the enumeration going to the next child.
  return TRUE;
}

}  // namespace

void SetFontOfChildren(HWND window, HFONT font) { ::EnumChildWindows(window, SetFontOf, reinterpret_cast<LPARAM>(font)); }

SIZE TextExtent(HWND control, std::string_view utf8) {
  const std::wstring wide = WideFromUtf8(utf8).value_or(L"");
  const HDC context = ::GetDC(control);
  // A fresh device context holds the system's default font, so the control's own is selected for
  // measuring. The previous one goes back before the release.
  const HGDIOBJ previous =
      ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
  // DT_CALCRECT grows this rectangle to fit the text and draws nothing; DT_NOPREFIX measures an
  // ampersand as a character.
  RECT bounds{0, 0, 0, 0};
  ::DrawTextW(context, wide.c_str(), static_cast<int>(wide.size()), &bounds, DT_CALCRECT | DT_NOPREFIX);
  ::SelectObject(context, previous);
  ::ReleaseDC(control, context);
  return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}
