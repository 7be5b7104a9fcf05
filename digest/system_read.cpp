/*
 * Sends each read through one plain, unsynchronised function pointer, so replace it only while no
 * other thread reads.
 */
#include "digest/system_read.h"

#include <unistd.h>

namespace {
SystemReadFunction current = ::read;
}

ssize_t SystemRead(int fd, void* buffer, std::size_t count) { return current(fd, buffer, count); }

SystemReadFunction ReplaceSystemRead(SystemReadFunction read) {
  const SystemReadFunction previous = current;
  current = read;
  return previous;
}
