// Another process that holds a file open for writing until this object goes
// away (tests/win32/hold_for_writing.exe, beside the test program).
#pragma once

#include <string>

class WriterProcess {
 public:
  // Returns once the other process holds the file; throws if it cannot.
  explicit WriterProcess(const std::wstring& name);
  ~WriterProcess();
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;

 private:
  void Release();

  void* process_ = nullptr;
  void* input_ = nullptr;  // closing it lets the process end
};
