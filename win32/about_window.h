// The About window on Windows: the program's name and version, its maker
// and author, and a link to the project page. A new window for each
// showing, modal over the main window, gone when it closes.
#pragma once

#include <windows.h>

// ShowAbout of the main window: shows the About window and returns once it
// has closed.
void ShowAboutWindow(HWND mainWindow, HINSTANCE instance);
