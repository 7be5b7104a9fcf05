/*
 * Counts the entries of /proc/self/fd, the listing's own descriptor among them.
 */
#include <filesystem>

#include "tests/support/temp_dir.h"

int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}
