#include <windows.h>

#include <algorithm>

#include "file/system_read.h"

// A read past the writer's end of a pipe fails with ERROR_BROKEN_PIPE; the
// file layer takes that as the end of the data.
std::int64_t PlatformRead(SystemFile file, void* buffer, std::size_t count) {
  DWORD read = 0;
  const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
  if (!::ReadFile(reinterpret_cast<HANDLE>(file), buffer, asked, &read, nullptr)) return -1;
  return read;
}

std::int64_t FailedRead(int code) {
  ::SetLastError(static_cast<DWORD>(code));
  return -1;
}
