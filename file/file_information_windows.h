// What Windows' information about an open file says of it: how many bytes
// it holds, and whether it was written between two looks at it. Apart from
// the read-only file that asks for it, so that a test can judge information
// Wine does not give: Wine moves a file's creation time with its last write
// time, which Windows never does. Built for Windows only.
#pragma once

#include <windows.h>

#include <cstdint>

inline std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
}

inline bool SameTime(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Whether the file was written between the look that gave `before` and the
// one that gave `after`: its last write time moved. (Windows keeps no time
// that a program cannot set back; the share mode keeps writers out while
// the file is read, so only a time stamp set on purpose moves meanwhile.)
inline bool WrittenBetween(const BY_HANDLE_FILE_INFORMATION& before, const BY_HANDLE_FILE_INFORMATION& after) {
  return !SameTime(before.ftLastWriteTime, after.ftLastWriteTime);
}
