#include "digest/file_blocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include "digest/system_read.h"

namespace {

[[noreturn]] void ThrowIoError(int code, const char* what, const std::string& name) {
  throw FileIoError(code, std::generic_category(), std::string(what) + " " + name);
}

// One open, read-only descriptor, closed whatever ends its scope.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& name) : name_(name) {
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open; it is
    // switched off again at once so that reads wait for a writer's data.
    do fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) ThrowIoError(errno, "cannot open", name);

    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) Abandon("cannot open");

    // The shared lock stands in for a share mode that lets others read but
    // not write. Only a conflicting lock refuses the file: a file system that
    // cannot lock at all still lets the file be read.
    int locked;
    do locked = ::flock(fd_, LOCK_SH | LOCK_NB);
    while (locked < 0 && errno == EINTR);
    if (locked < 0 && errno == EWOULDBLOCK) Abandon("cannot lock");
  }

  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Closing gives up the lock too; a failure to close is not worth reporting
  // for a file that was only read.
  ~ReadOnlyFile() { ::close(fd_); }

  // Reads until `size` bytes are in, the data ends or a read fails.
  std::size_t Fill(std::uint8_t* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
      const ssize_t n = SystemRead(fd_, buffer + filled, size - filled);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("cannot read");
      }
      filled += static_cast<std::size_t>(n);
    }
    return filled;
  }

 private:
  [[noreturn]] void Fail(const char* what) { ThrowIoError(errno, what, name_); }

  // A constructor that throws runs no destructor, so it closes by hand.
  [[noreturn]] void Abandon(const char* what) {
    const int code = errno;
    ::close(fd_);
    ThrowIoError(code, what, name_);
  }

  const std::string& name_;
  int fd_ = -1;
};

}  // namespace

void ReadFileBlocks(const std::string& name, std::uint32_t blockSize, const BlockSink& sink) {
  if (blockSize == 0) throw std::invalid_argument("ReadFileBlocks: block size must be at least 1");

  ReadOnlyFile file(name);
  const auto buffer = std::make_unique<std::uint8_t[]>(blockSize);
  std::size_t n;
  do {
    n = file.Fill(buffer.get(), blockSize);
    sink(buffer.get(), static_cast<std::uint32_t>(n));
  } while (n == blockSize);
}
