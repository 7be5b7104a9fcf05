#include "tests/support/fake_read.h"

#include <unistd.h>

#include <cerrno>

namespace {

int goodReadsLeft = 0;
bool endSeen = false;

ssize_t Fail() {
  errno = EIO;
  return -1;
}

ssize_t CountedRead(int fd, void* buffer, std::size_t count) {
  if (goodReadsLeft <= 0) return Fail();
  --goodReadsLeft;
  return ::read(fd, buffer, count);
}

ssize_t ReadUntilFirstEnd(int fd, void* buffer, std::size_t count) {
  if (endSeen) return Fail();
  const ssize_t n = ::read(fd, buffer, count);
  if (n == 0) endSeen = true;
  return n;
}

}  // namespace

ReadFailsAfter::ReadFailsAfter(int goodReads) : ScopedSystemRead(CountedRead) {
  goodReadsLeft = goodReads;
}

ReadFailsAfterFirstEnd::ReadFailsAfterFirstEnd() : ScopedSystemRead(ReadUntilFirstEnd) {
  endSeen = false;
}
