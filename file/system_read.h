// The system's read that the file layer calls, behind a seam: tests replace
// it to make a read fail in mid-file, the one failure a real file cannot
// produce on demand. The program itself never replaces it.
#pragma once

#include <cstddef>
#include <cstdint>

// An open file as the system knows it: a descriptor on POSIX systems, a
// HANDLE on Windows.
using SystemFile = std::intptr_t;

// One read of up to `count` bytes into `buffer`: how many were read (0 at the
// end of the data), or -1 with the reason where the system keeps its error
// code (errno on POSIX systems, GetLastError on Windows).
using SystemReadFunction = std::int64_t (*)(SystemFile file, void* buffer, std::size_t count);

std::int64_t SystemRead(SystemFile file, void* buffer, std::size_t count);

// Installs `read` in place of the current function and returns the one it
// replaced, so a test can put it back.
SystemReadFunction ReplaceSystemRead(SystemReadFunction read);

// The system's own read, which SystemRead calls unless a test replaced it.
std::int64_t PlatformRead(SystemFile file, void* buffer, std::size_t count);

// For a replacement that fails: records `code` as the system's error code
// and returns -1.
std::int64_t FailedRead(int code);
