// The read(2) that the file layer calls, behind a seam: tests replace it to
// make a read fail in mid-file, the one failure a real file cannot produce on
// demand. The program itself never replaces it.
#pragma once

#include <sys/types.h>

#include <cstddef>

using SystemReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t count);

ssize_t SystemRead(int fd, void* buffer, std::size_t count);

// Installs `read` in place of the current function and returns the one it
// replaced, so a test can put it back.
SystemReadFunction ReplaceSystemRead(SystemReadFunction read);
