// Opens a file with Ulvo MD5 the way Explorer's "Open with" does: the open
// command registered for the application (shell\open\command under
// HKCU\Software\Classes\Applications\ulvo-md5.exe) with %1 replaced by
// the file's name, started as a new process. Waits for it and ends with
// its exit code.
//
// usage: open_with FILE
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: open_with FILE\n");
    return 2;
  }
  wchar_t command[4096] = {};
  DWORD size = sizeof command;
  if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Classes\\Applications\\ulvo-md5.exe\\shell\\open\\command",
                     nullptr, RRF_RT_REG_SZ, nullptr, command, &size) != ERROR_SUCCESS) {
    std::fprintf(stderr, "open_with: no open command registered\n");
    return 2;
  }
  std::wstring line = command;
  const std::size_t at = line.find(L"%1");
  if (at == std::wstring::npos) {
    std::fprintf(stderr, "open_with: the open command takes no file\n");
    return 2;
  }
  line.replace(at, 2, argv[1]);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "open_with: the open command did not start (%lu)\n", ::GetLastError());
    return 2;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 2;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
