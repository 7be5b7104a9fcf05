#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file/read_only_file.h"
#include "file/read_only_file_rules.h"
#include "file/reading_stopped.h"
#include "file/system_read.h"

using namespace read_only_file;

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Sizes and offsets past 2 GiB on a 32-bit system need the 64-bit file
// calls, which the build asks for.
static_assert(sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

}  // namespace

struct ReadOnlyFile::Open {
  std::string name;
  int fd = -1;
  struct stat opened;
  std::uint64_t bytesRead = 0;

  ~Open() {
    // Closing gives up the lock too; a failure to close is not worth
    // reporting for a file that was only read.
    if (fd >= 0) ::close(fd);
  }

  bool IsPipe() const { return S_ISFIFO(opened.st_mode); }

  [[noreturn]] void Fail(int code, const char* what) const {
    read_only_file::Fail(code, std::generic_category(), what, name);
  }

  // Whether the file's own name was taken from it while it was read (a new
  // version put in its place, or the file deleted): it has a link fewer,
  // and the name leads to another file or to none.
  bool LostItsName(const struct stat& now) const {
    if (now.st_nlink >= opened.st_nlink) return false;
    struct stat named;
    if (::stat(name.c_str(), &named) != 0) return errno == ENOENT || errno == ENOTDIR;
    return named.st_dev != opened.st_dev || named.st_ino != opened.st_ino;
  }

  // Whether the file was written while it was read: its modification time
  // can be set back, as a program that keeps a file's time does, but its
  // change time cannot. A file that lost its name has a new change time
  // too, with none of its bytes changed, and that alone excuses the change
  // time: a link added to a file written in place does not.
  void CheckUnchangedAtTheEnd() const {
    if (!S_ISREG(opened.st_mode)) return;
    struct stat now;
    if (::fstat(fd, &now) < 0) Fail(errno, kCannotRead);
    const bool written = !SameTime(now.st_mtim, opened.st_mtim) ||
                         (!SameTime(now.st_ctim, opened.st_ctim) && !LostItsName(now));
    if (!OneVersionWasRead(bytesRead, static_cast<std::uint64_t>(opened.st_size),
                           static_cast<std::uint64_t>(now.st_size), written))
      FailChangedWhileRead(name);
  }

  // Waits until a pipe has data or has lost its writer, looking every so
  // often whether to give up.
  void WaitForPipeData(const std::stop_token& stop) const {
    for (;;) {
      if (stop.stop_requested()) throw ReadingStopped();
      pollfd ready{fd, POLLIN, 0};
      const int n = ::poll(&ready, 1, kPipeWaitMilliseconds);
      if (n > 0) return;
      if (n < 0 && errno != EINTR) Fail(errno, kCannotRead);
    }
  }
};

ReadOnlyFile::ReadOnlyFile(const std::string& name) : open_(std::make_unique<Open>()) {
  Open& file = *open_;
  file.name = name;
  // O_NONBLOCK keeps the open of a pipe without a writer from waiting for
  // one.
  do file.fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  while (file.fd < 0 && errno == EINTR);
  if (file.fd < 0) file.Fail(errno, kCannotOpen);

  if (::fstat(file.fd, &file.opened) < 0) file.Fail(errno, kCannotOpen);
  if (S_ISDIR(file.opened.st_mode)) file.Fail(EISDIR, kCannotRead);
  // A terminal, a socket or a device such as /dev/zero may never end.
  if (!S_ISREG(file.opened.st_mode) && !S_ISBLK(file.opened.st_mode) && !file.IsPipe())
    file.Fail(EINVAL, kNotAFileDiskOrPipe);

  // A pipe stays non-blocking: a read then finds the end at once when there
  // is no writer, and waits in poll, where it can give up, when there is
  // one with no data yet. Everything else is read blocking.
  if (!file.IsPipe()) {
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) < 0) file.Fail(errno, kCannotOpen);
  }
  // The file is read once, from its start to its end: the system may read
  // further ahead than it would for a file read here and there. Only
  // advice; a file system that takes none reads as it always does.
  if (S_ISREG(file.opened.st_mode)) ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  // The shared lock stands in for a share mode that lets others read but
  // not write. Only a conflicting lock refuses the file: a file system that
  // cannot lock at all still lets the file be read.
  int locked;
  do locked = ::flock(file.fd, LOCK_SH | LOCK_NB);
  while (locked < 0 && errno == EINTR);
  if (locked < 0 && errno == EWOULDBLOCK) file.Fail(errno, kCannotLock);
}

ReadOnlyFile::~ReadOnlyFile() = default;

std::optional<std::uint64_t> ReadOnlyFile::Size() const {
  if (S_ISREG(open_->opened.st_mode)) return static_cast<std::uint64_t>(open_->opened.st_size);
  if (!S_ISBLK(open_->opened.st_mode)) return std::nullopt;
  // A disk's size is where its end is.
  const off_t end = ::lseek(open_->fd, 0, SEEK_END);
  if (end < 0 || ::lseek(open_->fd, 0, SEEK_SET) < 0) return std::nullopt;
  return static_cast<std::uint64_t>(end);
}

std::size_t ReadOnlyFile::Read(std::uint8_t* into, std::size_t size, const std::stop_token& stop) {
  Open& file = *open_;
  for (;;) {
    const std::int64_t n = SystemRead(file.fd, into, size);
    if (n > 0) {
      file.bytesRead += static_cast<std::uint64_t>(n);
      return static_cast<std::size_t>(n);
    }
    if (n == 0) {
      file.CheckUnchangedAtTheEnd();
      return 0;
    }
    if (errno == EAGAIN && file.IsPipe()) {
      file.WaitForPipeData(stop);
    } else if (errno != EINTR) {
      file.Fail(errno, kCannotRead);
    }
  }
}
