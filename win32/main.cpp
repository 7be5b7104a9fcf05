// Ulvo MD5 on Windows: start-up and shutdown.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <optional>
#include <string>

#include "text/wide_text_windows.h"
#include "win32/main_window.h"

namespace {

// The first argument after the program's name, as the user gave it: the
// command line is read as UTF-16.
std::optional<std::string> FirstArgument() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::optional<std::string> first;
  if (arguments && count > 1 && arguments[1][0] != L'\0') first = Utf8FromWide(arguments[1]);
  ::LocalFree(arguments);
  return first;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The status bar and the progress bar are common controls (version 6, as
  // the manifest asks).
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  // The shell opens web addresses through COM.
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  {
    TMainForm mainForm(instance, FirstArgument());
    mainForm.Run();
  }
  ::CoUninitialize();
  return 0;
}
