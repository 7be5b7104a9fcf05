// The Win32 main window in the test's own process, as the window's tables
// (window/main_window_controls.h) have it: each control where its table
// puts it, the Tab key round kTabOrder and nowhere else, the first focus on
// kTabOrder's first, the title bar's buttons; and the clipboard let go
// after each read.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

#include "win32/clipboard.h"
#include "win32/main_window.h"
#include "window/main_window_controls.h"

namespace {

namespace layout = main_window_layout;

// A place as its two corners: left, top, right, bottom.
using Corners = std::tuple<int, int, int, int>;
Corners CornersOf(const Box& box) { return {box.left, box.top, box.left + box.width, box.top + box.height}; }

class Win32MainWindow : public ::testing::Test {
 protected:
  // As the program starts (win32/main.cpp): the common controls, and COM,
  // through which the window asks the accessibility layer.
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  }
  static void TearDownTestSuite() { ::CoUninitialize(); }

  // The window's controls by their names in the tables, each found where
  // the tables put it in the client area.
  std::map<std::string, HWND> ControlsByName(HWND window) {
    std::map<Corners, std::string> named;
    for (const FramedEdit& edit : kFramedEdits) named[CornersOf(layout::InClientArea(edit.frame, edit.place))] = edit.name;
    named[CornersOf(layout::InClientArea(kFramedEdits[0].frame, kBrowseBtn.place))] = kBrowseBtn.name;
    std::map<std::string, HWND> found;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      RECT box;
      ::GetWindowRect(child, &box);
      ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&box), 2);
      const auto name = named.find({box.left, box.top, box.right, box.bottom});
      if (name != named.end()) found[name->second] = child;
    }
    return found;
  }

  TMainForm form{::GetModuleHandleW(nullptr), {}};
};

TEST_F(Win32MainWindow, EachControlLiesWhereItsTablePutsIt) {
  const auto controls = ControlsByName(form.Handle());
  for (const FramedEdit& edit : kFramedEdits) EXPECT_TRUE(controls.count(edit.name)) << edit.name;
  EXPECT_TRUE(controls.count(kBrowseBtn.name));
}

// The title bar's buttons as the table has them, on a border that is not
// dragged to another size; the window centred on the work area, its frame
// included.
TEST_F(Win32MainWindow, HasItsTitleBarButtonsAndLiesCentred) {
  const LONG_PTR style = ::GetWindowLongPtrW(form.Handle(), GWL_STYLE);
  EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, kMainWindowButtons.minimize);
  EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, kMainWindowButtons.maximize);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  RECT workArea, window;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  ::GetWindowRect(form.Handle(), &window);
  const Box shown = BoxOf(window), centred = CentredOn(BoxOf(workArea), shown.width, shown.height);
  EXPECT_EQ(std::make_pair(shown.left, shown.top), std::make_pair(centred.left, centred.top));
}

// Tab goes round kTabOrder, as the dialog manager takes it from one tab
// stop to the next; the digests' read-only edits are never reached.
TEST_F(Win32MainWindow, TabGoesRoundTheTabOrderAlone) {
  const auto controls = ControlsByName(form.Handle());
  const std::size_t stops = std::size(kTabOrder);
  for (std::size_t i = 0; i < stops; ++i) {
    const HWND from = controls.at(kTabOrder[i]), to = controls.at(kTabOrder[(i + 1) % stops]);
    EXPECT_EQ(::GetNextDlgTabItem(form.Handle(), from, FALSE), to) << "Tab from " << kTabOrder[i];
    EXPECT_EQ(::GetNextDlgTabItem(form.Handle(), to, TRUE), from) << "Shift+Tab from " << kTabOrder[(i + 1) % stops];
  }
  for (const FramedEdit& edit : kFramedEdits) {
    if (!edit.readOnly) continue;
    EXPECT_EQ(::GetWindowLongPtrW(controls.at(edit.name), GWL_STYLE) & WS_TABSTOP, 0) << edit.name;
  }
}

// The window given the focus passes it to kTabOrder's first, which the
// focus of the window's thread tells.
TEST_F(Win32MainWindow, TheFirstFocusIsTheTabOrdersFirst) {
  ::ShowWindow(form.Handle(), SW_SHOW);
  ::SendMessageW(form.Handle(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(::GetFocus(), ControlsByName(form.Handle()).at(kTabOrder[0]));
}

// A read of the clipboard lets go of it as it returns, even on a thread
// that lives on (as the program's workers do): another may open it at once.
TEST_F(Win32MainWindow, AReadOfTheClipboardLetsGoOfIt) {
  ASSERT_TRUE(::OpenClipboard(form.Handle()));
  ::EmptyClipboard();
  const wchar_t text[] = L"0123456789abcdef0123456789abcdef";
  const HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(::GlobalLock(data), text, sizeof text);
  ::GlobalUnlock(data);
  ::SetClipboardData(CF_UNICODETEXT, data);
  ::CloseClipboard();

  std::mutex mutex;
  std::condition_variable changed;
  bool read = false, done = false;
  std::string got;
  std::thread reader([&] {
    const std::string answer = Win32Clipboard().Text();
    std::unique_lock lock(mutex);
    got = answer;
    read = true;
    changed.notify_all();
    changed.wait(lock, [&] { return done; });
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return read; });
  }
  EXPECT_EQ(got, "0123456789abcdef0123456789abcdef");
  const bool opened = ::OpenClipboard(nullptr);
  if (opened) ::CloseClipboard();
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  changed.notify_all();
  reader.join();
  EXPECT_TRUE(opened) << "the reading thread still holds the clipboard open";
}

}  // namespace
