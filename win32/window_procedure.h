// The window procedure of a window class whose windows are objects of a
// C++ class `Window`. CreateWindowExW is handed the object (its last
// argument); from WM_NCCREATE on the object is kept with its window, learns
// the window's handle (Window::Attach) and handles every message
// (Window::Handle). Messages before that get the system's handling.
#pragma once

#include <windows.h>

#include <exception>

#include "win32/error_box.h"
#include "window/program_texts.h"

// A failure that escapes a window's handler stops here, never in the
// system's code that called the window, in every window alike: the error
// box lets the user go on, back to the message loop, or stop the program in
// order, its main window destroyed with every window it owns.
template <typename Window>
LRESULT CALLBACK WindowProcedureOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    object->Attach(window);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  auto* object = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!object) return ::DefWindowProcW(window, message, wParam, lParam);
  try {
    return object->Handle(message, wParam, lParam);
  } catch (const std::exception& failure) {
    if (!ReportFailure(window, failure.what())) ::DestroyWindow(::GetAncestor(window, GA_ROOTOWNER));
  } catch (...) {
    if (!ReportFailure(window, UnknownErrorText)) ::DestroyWindow(::GetAncestor(window, GA_ROOTOWNER));
  }
  return 0;
}
