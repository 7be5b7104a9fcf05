// Ulvo MD5 on Windows: start-up and shutdown.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "text/wide_text_windows.h"
#include "win32/main_window.h"

namespace {

// The arguments after the program's name, as the user gave them: the
// command line is read as UTF-16.
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> given;
  for (int i = 1; arguments && i < count; ++i) given.push_back(Utf8FromWide(arguments[i]));
  ::LocalFree(arguments);
  return given;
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
    TMainForm mainForm(instance, Arguments());
    mainForm.Run();
  }
  ::CoUninitialize();
  return 0;
}
