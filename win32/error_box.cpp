#include "win32/error_box.h"

#include <string>

#include "text/wide_text_windows.h"
#include "window/dialogs.h"
#include "window/program_texts.h"

bool ReportFailure(HWND owner, std::string_view what) {
  const std::string text = std::string(what) + "\n\n" + kErrorBoxChoice;
  return ::MessageBoxW(owner, WideFromUtf8(text).value_or(L"").c_str(),
                       WideFromUtf8(ApplicationTitle()).value_or(L"").c_str(),
                       MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON1) == IDOK;
}
