// The system's calls that take a file's name, behind a seam: a test watches
// the names the program hands Windows, which Wine cannot show by failing
// (it has no 260-character limit). The program itself never watches.
// Built for Windows only.
#pragma once

#include <windows.h>

#include <string>

// CreateFileW for a file that must exist, with no security attributes and
// no template.
HANDLE SystemOpenFile(const std::wstring& name, DWORD access, DWORD share, DWORD flags);

// GetFileAttributesW.
DWORD SystemFileAttributes(const std::wstring& name);

// Calls `watch` with each name handed to either call, before the call;
// nullptr watches nothing. Returns the watcher it replaces.
using SystemNameWatcher = void (*)(const std::wstring& name);
SystemNameWatcher WatchSystemNames(SystemNameWatcher watch);
