/*
 * Sends each read through one process-wide function pointer, which starts as PlatformRead and can
 * be swapped.
 */
#include "file/system_read.h"

namespace {
SystemReadFunction current = PlatformRead;
}

std::int64_t SystemRead(SystemFile file, void* buffer, std::size_t count) { return current(file, buffer, count); }

SystemReadFunction ReplaceSystemRead(SystemReadFunction read) {
  const SystemReadFunction previous = current;
  current = read;
  return previous;
}
