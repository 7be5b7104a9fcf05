// The window procedure of a window class whose windows are objects of a
// C++ class `Window`. CreateWindowExW is handed the object (its last
// argument); from WM_NCCREATE on the object is kept with its window, learns
// the window's handle (Window::Attach) and handles every message
// (Window::Handle). Messages before that get the system's handling.
#pragma once

#include <windows.h>

template <typename Window>
LRESULT CALLBACK WindowProcedureOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    object->Attach(window);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  auto* object = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  return object ? object->Handle(message, wParam, lParam) : ::DefWindowProcW(window, message, wParam, lParam);
}
