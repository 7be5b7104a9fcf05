/*
 * Starts a helper process with its standard streams on two pipes and returns from the constructor
 * only after the helper has written "ready". The input pipe then stays open as the helper's sign
 * to go on, and Release closes it before waiting for the process.
 */
#include "tests/file/writer_process_windows.h"

#include <windows.h>

#include <stdexcept>

namespace {

// hold_for_writing.exe lies beside the running test program.
std::wstring HelperPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring helper(path, length);
  // The +1 keeps the separator: C:\t\tests.exe gives C:\t\hold_for_writing.exe.
  return helper.substr(0, helper.find_last_of(L"\\/") + 1) + L"hold_for_writing.exe";
}

}  // namespace

WriterProcess::WriterProcess(const std::wstring& name) {
  // Both ends are created inheritable, then the parent's are excluded: a child holding its own
  // copy of inputWrite would never see its input end.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE inputRead, inputWrite, outputRead, outputWrite;
  if (!::CreatePipe(&inputRead, &inputWrite, &inherit, 0) || !::CreatePipe(&outputRead, &outputWrite, &inherit, 0))
    throw std::runtime_error("no pipes for the writer process");
  ::SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inputRead;
  startup.hStdOutput = outputWrite;
  startup.hStdError = outputWrite;
  std::wstring command = L"\"" + HelperPath() + L"\" \"" + name + L"\"";
  PROCESS_INFORMATION started{};
  const bool ok = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                   nullptr, &startup, &started);
  ::CloseHandle(inputRead);
  ::CloseHandle(outputWrite);
  if (!ok) {
    ::CloseHandle(inputWrite);
    ::CloseHandle(outputRead);
    throw std::runtime_error("the writer process did not start");
  }
  ::CloseHandle(started.hThread);
  process_ = started.hProcess;
  input_ = inputWrite;

  char ready[6] = {};
  DWORD read = 0;
  // The parent's copy of the write end is closed by now, so a helper that exits silently fails
  // this read instead of blocking it.
  const bool said = ::ReadFile(outputRead, ready, 5, &read, nullptr) && read == 5;
  ::CloseHandle(outputRead);
  if (!said || std::string(ready) != "ready") {
    // A constructor that throws gets no destructor call.
    Release();
    throw std::runtime_error("the writer process could not open the file");
  }
}

WriterProcess::~WriterProcess() { Release(); }

void WriterProcess::Release() {
  if (input_) ::CloseHandle(static_cast<HANDLE>(input_));
  input_ = nullptr;
  if (process_) {
    ::WaitForSingleObject(static_cast<HANDLE>(process_), 10000);
    ::CloseHandle(static_cast<HANDLE>(process_));
  }
  process_ = nullptr;
}
