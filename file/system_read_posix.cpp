/*
 * Reads with POSIX read, leaving failures such as EINTR in errno for the caller.
 */
#include <unistd.h>

#include <cerrno>

#include "file/system_read.h"

std::int64_t PlatformRead(SystemFile file, void* buffer, std::size_t count) {
  return ::read(static_cast<int>(file), buffer, count);
}

std::int64_t FailedRead(int code) {
  errno = code;
  return -1;
}
