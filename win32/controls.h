// The Win32 calls the two windows share: child controls, their texts as the
// program's UTF-8, and fonts.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "window/box.h"
#include "window/window_frame.h"

// A window's caption with its system menu, close box and `buttons`.
constexpr DWORD TitleBarStyle(TitleBarButtons buttons) {
  return WS_CAPTION | WS_SYSMENU | (buttons.minimize ? WS_MINIMIZEBOX : 0) | (buttons.maximize ? WS_MAXIMIZEBOX : 0);
}

// `box` as Windows gives a window's place.
constexpr Box BoxOf(const RECT& box) { return {box.left, box.top, box.right - box.left, box.bottom - box.top}; }

// A child control of `parent` at `place`.
HWND CreateChild(HWND parent, const wchar_t* windowClass, std::string_view text, DWORD style, Box place,
                 int id = 0, DWORD extendedStyle = 0);

// A static text that is not shown: the label of the control created after
// it, which Windows names after it for screen readers.
HWND CreateHiddenLabel(HWND parent, std::string_view text);

// A control's text as UTF-8, and the other way.
std::string TextOf(HWND control);
void SetText(HWND control, std::string_view utf8);

// The system's message font at its own size, or at `height` pixels (a
// character height, without internal leading), bold or underlined.
HFONT DefaultFont(int height = 0, bool bold = false, bool underline = false);

// Gives every child of `window` the font.
void SetFontOfChildren(HWND window, HFONT font);

// The size of `text` in `control`'s font, one line per line break.
SIZE TextExtent(HWND control, std::string_view utf8);

