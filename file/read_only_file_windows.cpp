#include <windows.h>

#include <cstdint>

#include "file/file_information_windows.h"
#include "file/file_system_calls_windows.h"
#include "file/file_system_name_windows.h"
#include "file/read_only_file.h"
#include "file/read_only_file_rules.h"
#include "file/reading_stopped.h"
#include "file/system_read.h"

using namespace read_only_file;

struct ReadOnlyFile::Open {
  std::string name;
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD type = FILE_TYPE_UNKNOWN;
  // For a file on a disk (not a disk itself): what it was at the open.
  bool regular = false;
  BY_HANDLE_FILE_INFORMATION opened{};
  std::uint64_t bytesRead = 0;

  ~Open() {
    // A failure to close is not worth reporting for a file that was only read.
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }

  bool IsPipe() const { return type == FILE_TYPE_PIPE; }

  [[noreturn]] void Fail(DWORD code, const char* what) const {
    read_only_file::Fail(static_cast<int>(code), std::system_category(), what, name);
  }

  // Whether the file was written while it was read, as its size and its
  // last write time say.
  void CheckUnchangedAtTheEnd() const {
    if (!regular) return;
    BY_HANDLE_FILE_INFORMATION now;
    if (!::GetFileInformationByHandle(handle, &now)) Fail(::GetLastError(), kCannotRead);
    if (!OneVersionWasRead(bytesRead, SizeOf(opened), SizeOf(now), WrittenBetween(opened, now)))
      FailChangedWhileRead(name);
  }

  // Waits until a pipe has data or has lost its writer, looking every so
  // often whether to give up. A blocking read of a pipe could not be given
  // up.
  void WaitForPipeData(const std::stop_token& stop) const {
    for (;;) {
      if (stop.stop_requested()) throw ReadingStopped();
      DWORD available = 0;
      if (!::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0) return;
      ::Sleep(static_cast<DWORD>(kPipeWaitMilliseconds));
    }
  }
};

// Read access only, and a share mode that lets others read but not write:
// a file that another process holds open for writing is refused here, and
// nobody can open it for writing while it is read.
ReadOnlyFile::ReadOnlyFile(const std::string& name) : open_(std::make_unique<Open>()) {
  Open& file = *open_;
  file.name = name;
  const std::optional<std::wstring> wide = FileSystemName(name);
  if (!wide) file.Fail(ERROR_INVALID_NAME, kCannotOpen);
  file.handle = SystemOpenFile(*wide, GENERIC_READ, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
  if (file.handle == INVALID_HANDLE_VALUE) file.Fail(::GetLastError(), kCannotOpen);

  file.type = ::GetFileType(file.handle);
  // A console, a printer or a serial port may never end.
  if (file.type != FILE_TYPE_DISK && file.type != FILE_TYPE_PIPE)
    file.Fail(ERROR_INVALID_FUNCTION, kNotAFileDiskOrPipe);
  if (file.type == FILE_TYPE_DISK) {
    // A disk opened as a device has no file information; it is read as it is.
    file.regular = ::GetFileInformationByHandle(file.handle, &file.opened) != 0;
    if (file.regular && (file.opened.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      file.Fail(ERROR_DIRECTORY, kCannotRead);
  }
}

ReadOnlyFile::~ReadOnlyFile() = default;

std::optional<std::uint64_t> ReadOnlyFile::Size() const {
  if (open_->regular) return SizeOf(open_->opened);
  if (open_->IsPipe()) return std::nullopt;
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(open_->handle, &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t ReadOnlyFile::Read(std::uint8_t* into, std::size_t size, const std::stop_token& stop) {
  Open& file = *open_;
  if (file.IsPipe()) file.WaitForPipeData(stop);
  const std::int64_t n = SystemRead(reinterpret_cast<SystemFile>(file.handle), into, size);
  if (n > 0) {
    file.bytesRead += static_cast<std::uint64_t>(n);
    return static_cast<std::size_t>(n);
  }
  if (n < 0) {
    const DWORD code = ::GetLastError();
    // The writer has closed its end: the data has ended.
    if (!(file.IsPipe() && code == ERROR_BROKEN_PIPE)) file.Fail(code, kCannotRead);
  }
  file.CheckUnchangedAtTheEnd();
  return 0;
}
