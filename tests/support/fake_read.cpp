#include "tests/support/fake_read.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/system_codes.h"

namespace {

int goodReadsLeft = 0;
std::string changingName;
FileChangesDuringRead::Change change;
bool changed = false;

std::int64_t CountedRead(SystemFile file, void* buffer, std::size_t count) {
  if (goodReadsLeft <= 0) return FailedRead(kCodeReadFailed);
  --goodReadsLeft;
  return PlatformRead(file, buffer, count);
}

std::int64_t ReadThenChange(SystemFile file, void* buffer, std::size_t count) {
  const std::int64_t n = PlatformRead(file, buffer, std::min<std::size_t>(count, 4096));
  if (!changed) {
    changed = true;
    if (change == FileChangesDuringRead::Change::Grow)
      std::ofstream(changingName, std::ios::app) << "more bytes";
    else
      std::filesystem::resize_file(changingName, 5000);
  }
  return n;
}

}  // namespace

FileChangesDuringRead::FileChangesDuringRead(const std::string& name, Change how)
    : ScopedSystemRead(ReadThenChange) {
  changingName = name;
  change = how;
  changed = false;
}

ReadFailsAfter::ReadFailsAfter(int goodReads) : ScopedSystemRead(CountedRead) {
  goodReadsLeft = goodReads;
}
