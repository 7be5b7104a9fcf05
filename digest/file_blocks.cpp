#include "digest/file_blocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "digest/read_ahead.h"
#include "digest/system_read.h"

namespace {

// How much the reading thread reads ahead at a time.
constexpr std::size_t kReadAheadBytes = 1024 * 1024;

[[noreturn]] void ThrowIoError(int code, const char* what, const std::string& name) {
  throw FileIoError(code, std::generic_category(), std::string(what) + " " + name);
}

// One open, read-only descriptor, closed whatever ends its scope.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& name) : name_(name) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from blocking (it
    // is refused just below); it is switched off again for the reads.
    do fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) ThrowIoError(errno, "cannot open", name);

    // Only what ends and reads the same twice can be checked: a regular file
    // or a disk. A FIFO, a terminal or a device such as /dev/zero may never
    // end, and a stream would give the second digest other bytes than the
    // first.
    if (::fstat(fd_, &opened_) < 0) Abandon(errno, "cannot open");
    if (S_ISDIR(opened_.st_mode)) Abandon(EISDIR, "cannot read");
    if (!S_ISREG(opened_.st_mode) && !S_ISBLK(opened_.st_mode)) Abandon(EINVAL, "not a regular file");

    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) Abandon(errno, "cannot open");

    // The shared lock stands in for a share mode that lets others read but
    // not write. Only a conflicting lock refuses the file: a file system that
    // cannot lock at all still lets the file be read.
    int locked;
    do locked = ::flock(fd_, LOCK_SH | LOCK_NB);
    while (locked < 0 && errno == EINTR);
    if (locked < 0 && errno == EWOULDBLOCK) Abandon(errno, "cannot lock");
  }

  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Closing gives up the lock too; a failure to close is not worth reporting
  // for a file that was only read.
  ~ReadOnlyFile() { ::close(fd_); }

  // After the last read: a regular file that was truncated, grown or
  // rewritten while it was read has given bytes of no single version of it,
  // and their digest would describe no file at all.
  void CheckUnchangedAfterReading(std::uint64_t bytesRead) {
    if (!S_ISREG(opened_.st_mode)) return;
    struct stat now;
    if (::fstat(fd_, &now) < 0) Fail("cannot read");
    if (bytesRead != static_cast<std::uint64_t>(opened_.st_size) || now.st_size != opened_.st_size ||
        now.st_mtim.tv_sec != opened_.st_mtim.tv_sec || now.st_mtim.tv_nsec != opened_.st_mtim.tv_nsec)
      ThrowIoError(EAGAIN, "changed while being read", name_);
  }

  // One system read of up to `size` bytes; 0 at the end of the data.
  std::size_t Read(std::uint8_t* into, std::size_t size) {
    for (;;) {
      const ssize_t n = SystemRead(fd_, into, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) Fail("cannot read");
    }
  }

 private:
  [[noreturn]] void Fail(const char* what) { ThrowIoError(errno, what, name_); }

  // A constructor that throws runs no destructor, so it closes by hand.
  [[noreturn]] void Abandon(int code, const char* what) {
    ::close(fd_);
    ThrowIoError(code, what, name_);
  }

  const std::string& name_;
  int fd_ = -1;
  struct stat opened_;
};

}  // namespace

void ReadFileBlocks(const std::string& name, std::uint32_t blockSize, const BlockSink& sink) {
  if (blockSize == 0) throw std::invalid_argument("ReadFileBlocks: block size must be at least 1");

  ReadOnlyFile file(name);
  // The blocks are served from larger chunks that a reading thread fills a
  // big piece at a time: the same bytes in the same blocks, far fewer system
  // calls, the copying done on another core, and memory still bounded
  // whatever the size of the file. A chunk is a whole number of blocks, so
  // no block straddles two.
  const std::size_t chunkSize = std::size_t{blockSize} * std::max<std::size_t>(1, kReadAheadBytes / blockSize);
  ReadAhead ahead([&file](std::uint8_t* into, std::size_t size) { return file.Read(into, size); }, chunkSize);
  std::uint64_t total = 0;
  for (;;) {
    const ReadAhead::Chunk chunk = ahead.Next();
    std::size_t at = 0;
    for (; chunk.size - at >= blockSize; at += blockSize, total += blockSize) sink(chunk.data + at, blockSize);
    if (chunk.size == chunkSize) continue;
    // The data has ended in this chunk: what is left of it, perhaps
    // nothing, is the last and short read.
    const std::size_t rest = chunk.size - at;
    file.CheckUnchangedAfterReading(total + rest);
    sink(chunk.data + at, static_cast<std::uint32_t>(rest));
    return;
  }
}
