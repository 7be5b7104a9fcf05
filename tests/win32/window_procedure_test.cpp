// What every Win32 window of the program does with a failure that escapes
// its handler (win32/window_procedure.h): the error box says it; OK goes on
// with the window where it was; Cancel stops the program in order, its main
// window destroyed with the windows it owns, from whichever window failed.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "text/wide_text_windows.h"
#include "win32/window_procedure.h"
#include "window/program_texts.h"

namespace {

constexpr UINT kFail = WM_APP + 7;
constexpr wchar_t kClass[] = L"FailingWindow";

struct FailingWindow {
  HWND window = nullptr;
  void Attach(HWND handle) { window = handle; }
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kFail) throw std::runtime_error("a handler's failure");
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
};

// Presses `button` of the error box once it shows, and keeps its text.
std::thread Answer(int button, std::wstring& text) {
  return std::thread([button, &text] {
    const std::wstring title = WideFromUtf8(ApplicationTitle()).value_or(L"");
    for (int tries = 0; tries < 1000; ++tries) {
      if (const HWND box = ::FindWindowW(L"#32770", title.c_str())) {
        wchar_t shown[512] = {};
        ::GetDlgItemTextW(box, 0xFFFF, shown, 512);  // a message box's text
        text = shown;
        ::PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        return;
      }
      ::Sleep(10);
    }
  });
}

TEST(WindowProcedure, AHandlersFailureIsReportedAndTheUserGoesOnOrStops) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedureOf<FailingWindow>;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClass;
  ::RegisterClassExW(&windowClass);
  const struct {
    const char* answer;
    int button;
    bool goesOn;
  } cases[] = {{"OK", IDOK, true}, {"Cancel", IDCANCEL, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    FailingWindow main, owned;
    const HWND mainWindow = ::CreateWindowExW(0, kClass, L"main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                              nullptr, instance, &main);
    const HWND ownedWindow =
        ::CreateWindowExW(0, kClass, L"owned", WS_POPUP | WS_CAPTION, 0, 0, 100, 50, mainWindow, nullptr, instance, &owned);
    std::wstring said;
    std::thread answer = Answer(c.button, said);
    ::SendMessageW(ownedWindow, kFail, 0, 0);
    answer.join();
    EXPECT_NE(said.find(L"a handler's failure"), std::wstring::npos) << Utf8FromWide(said);
    EXPECT_EQ(::IsWindow(ownedWindow) != FALSE, c.goesOn);
    EXPECT_EQ(::IsWindow(mainWindow) != FALSE, c.goesOn);
    if (c.goesOn) ::DestroyWindow(mainWindow);
  }
}

}  // namespace
