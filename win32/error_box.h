// The box that reports a failure no handler caught, captioned with the
// program's name. It lets the user go on, back to the message loop, or stop.
#pragma once

#include <windows.h>

#include <string_view>

// True when the user chose to go on.
bool ReportFailure(HWND owner, std::string_view what);
