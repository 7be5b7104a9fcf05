#include "tests/support/fake_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace {

int goodReadsLeft = 0;
std::string changingName;
FileChangesDuringRead::Change change;
bool changed = false;

ssize_t Fail() {
  errno = EIO;
  return -1;
}

ssize_t CountedRead(int fd, void* buffer, std::size_t count) {
  if (goodReadsLeft <= 0) return Fail();
  --goodReadsLeft;
  return ::read(fd, buffer, count);
}

ssize_t ReadThenChange(int fd, void* buffer, std::size_t count) {
  const ssize_t n = ::read(fd, buffer, std::min<std::size_t>(count, 4096));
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
