#include "win32/event_pump.h"

Win32EventPump::Win32EventPump(std::function<void(MSG&)> dispatch)
    : dispatch_(std::move(dispatch)), woken_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

Win32EventPump::~Win32EventPump() { ::CloseHandle(woken_); }

// Waits for a message or a wake, then handles every message there is. A
// WM_QUIT is put back for the loop that owns it.
void Win32EventPump::HandleEventsFor(std::chrono::milliseconds timeout) {
  ::MsgWaitForMultipleObjectsEx(1, &woken_, static_cast<DWORD>(timeout.count()), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dispatch_(message);
  }
}

void Win32EventPump::Wake() { ::SetEvent(woken_); }
