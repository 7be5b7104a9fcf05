// Reads the Windows program's main window from another process, the way a
// screen reader and a test tool read it: the controls with their places,
// texts and accessible names (MSAA), and the live-region events it raises.
//
// usage: window_reader controls
//          one line for the client area (screen coordinates), one line
//          "verdict-text <TAB> height" (how high a line of text is in the
//          verdict's font: the system's message font, bold, characters of
//          19 pixels), then one per control, in the window's order:
//          class <TAB> style <TAB> x,y,width,height (client coordinates)
//          <TAB> text <TAB> accessible name
//        window_reader about
//          the About window's client size, "client <TAB> width,height", then
//          its controls as above
//        window_reader show maximized | normal
//          maximises the window, or brings it back, as its system menu does
//        window_reader listen SECONDS
//          one line "live <TAB> text" for each live-region change heard
//        window_reader progress SECONDS
//          the progress bar of a run, read every 100 ms until it is gone
//          (at most SECONDS): one line "progress <TAB> position <TAB> upper
//          limit" for each reading while it shows
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

// mingw-w64's import library gives IID_IAccessible as code, not data.
constexpr GUID kAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string text(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0,
                                                                   nullptr, nullptr)),
                   '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
  return text;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  ::SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring AccessibleName(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), kAccessible,
                                          reinterpret_cast<void**>(&accessible))))
    return L"(no accessible object)";
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring result;
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name) result = name;
  ::SysFreeString(name);
  accessible->Release();
  return result;
}

// The program's window of this class, waited for up to 10 s.
HWND WindowOfClass(const wchar_t* windowClass) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (const HWND window = ::FindWindowW(windowClass, nullptr)) return window;
    ::Sleep(100);
  }
  std::fprintf(stderr, "window_reader: no %s window\n", Utf8(windowClass).c_str());
  std::exit(1);
}

HWND MainWindow() { return WindowOfClass(L"TMainForm"); }

BOOL CALLBACK PrintControl(HWND control, LPARAM mainWindow) {
  wchar_t windowClass[64] = {};
  ::GetClassNameW(control, windowClass, static_cast<int>(std::size(windowClass)));
  RECT place;
  ::GetWindowRect(control, &place);
  ::MapWindowPoints(nullptr, reinterpret_cast<HWND>(mainWindow), reinterpret_cast<POINT*>(&place), 2);
  std::printf("%s\t%08lx\t%ld,%ld,%ld,%ld\t%s\t%s\n", Utf8(windowClass).c_str(),
              static_cast<unsigned long>(::GetWindowLongW(control, GWL_STYLE)), place.left, place.top,
              place.right - place.left, place.bottom - place.top, Utf8(TextOf(control)).c_str(),
              Utf8(AccessibleName(control)).c_str());
  return TRUE;
}

// How high a line of text is in the verdict line's font, measured here
// apart from the program: a line shorter than that cuts its text off.
long VerdictTextHeight() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  font.lfHeight = -19;
  font.lfWeight = FW_BOLD;
  const HFONT handle = ::CreateFontIndirectW(&font);
  const HDC screen = ::GetDC(nullptr);
  const HGDIOBJ previous = ::SelectObject(screen, handle);
  SIZE extent{};
  ::GetTextExtentPoint32W(screen, L"Ag", 2, &extent);
  ::SelectObject(screen, previous);
  ::ReleaseDC(nullptr, screen);
  ::DeleteObject(handle);
  return extent.cy;
}

int PrintAboutWindow() {
  const HWND window = WindowOfClass(L"TAboutForm");
  RECT client;
  ::GetClientRect(window, &client);
  std::printf("client\t%ld,%ld\n", client.right, client.bottom);
  ::EnumChildWindows(window, PrintControl, reinterpret_cast<LPARAM>(window));
  return 0;
}

int PrintControls() {
  const HWND window = MainWindow();
  RECT client;
  ::GetClientRect(window, &client);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  std::printf("client\t%ld,%ld,%ld,%ld\n", client.left, client.top, client.right - client.left,
              client.bottom - client.top);
  std::printf("verdict-text\t%ld\n", VerdictTextHeight());
  ::EnumChildWindows(window, PrintControl, reinterpret_cast<LPARAM>(window));
  return 0;
}

void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND control, LONG, LONG, DWORD, DWORD) {
  std::printf("live\t%s\n", Utf8(TextOf(control)).c_str());
  std::fflush(stdout);
}

int Listen(int seconds) {
  const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED,
                                               nullptr, Heard, 0, 0, WINEVENT_OUTOFCONTEXT);
  if (!hook) return 1;
  std::printf("listening\n");
  std::fflush(stdout);
  const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  while (::GetTickCount64() < until) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  }
  ::UnhookWinEvent(hook);
  return 0;
}

BOOL CALLBACK FindProgressBar(HWND control, LPARAM found) {
  wchar_t windowClass[64] = {};
  ::GetClassNameW(control, windowClass, static_cast<int>(std::size(windowClass)));
  if (std::wstring(windowClass) != PROGRESS_CLASSW || !::IsWindowVisible(control)) return TRUE;
  *reinterpret_cast<HWND*>(found) = control;
  return FALSE;
}

int PrintProgress(int seconds) {
  const HWND window = MainWindow();
  const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  bool seen = false;
  while (::GetTickCount64() < until && ::IsWindow(window)) {
    HWND bar = nullptr;
    ::EnumChildWindows(window, FindProgressBar, reinterpret_cast<LPARAM>(&bar));
    if (!bar && seen) break;
    if (bar) {
      seen = true;
      const LRESULT position = ::SendMessageW(bar, PBM_GETPOS, 0, 0);
      const LRESULT limit = ::SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
      std::printf("progress\t%ld\t%ld\n", static_cast<long>(position), static_cast<long>(limit));
      std::fflush(stdout);
    }
    ::Sleep(100);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int status = 2;
  if (argc == 2 && std::string(argv[1]) == "controls") status = PrintControls();
  if (argc == 2 && std::string(argv[1]) == "about") status = PrintAboutWindow();
  if (argc == 3 && std::string(argv[1]) == "listen") status = Listen(std::atoi(argv[2]));
  if (argc == 3 && std::string(argv[1]) == "progress") status = PrintProgress(std::atoi(argv[2]));
  if (argc == 3 && std::string(argv[1]) == "show") {
    const bool maximized = std::string(argv[2]) == "maximized";
    ::SendMessageW(MainWindow(), WM_SYSCOMMAND, maximized ? SC_MAXIMIZE : SC_RESTORE, 0);
    status = 0;
  }
  if (status == 2)
    std::fprintf(stderr, "usage: window_reader controls | about | listen SECONDS | progress SECONDS | show maximized|normal\n");
  ::CoUninitialize();
  return status;
}
