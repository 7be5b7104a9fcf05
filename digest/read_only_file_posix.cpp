#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "digest/read_ahead.h"
#include "digest/mapped_view_posix.h"
#include "digest/read_only_file.h"
#include "digest/system_read.h"

namespace {

// How long a read waits for a pipe's data before it looks whether it should
// stop.
constexpr int kPipeWaitMilliseconds = 100;

[[noreturn]] void ThrowIoError(int code, const char* what, const std::string& name) {
  throw FileIoError(code, std::generic_category(), std::string(what) + " " + name);
}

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

  [[noreturn]] void Fail(int code, const char* what) const { ThrowIoError(code, what, name); }

  // A regular file that was truncated, grown or rewritten while it was read
  // has given bytes of no single version of it, and their digest would
  // describe no file at all. `bytesSeen` is how far the reads or views have
  // come: it is passed in, since the lanes check views while the reading
  // thread goes on counting.
  void CheckUnchangedAtTheEnd(std::uint64_t bytesSeen) const {
    if (!S_ISREG(opened.st_mode)) return;
    struct stat now;
    if (::fstat(fd, &now) < 0) Fail(errno, "cannot read");
    if (bytesSeen != static_cast<std::uint64_t>(opened.st_size) || now.st_size != opened.st_size ||
        now.st_mtim.tv_sec != opened.st_mtim.tv_sec || now.st_mtim.tv_nsec != opened.st_mtim.tv_nsec)
      Fail(EAGAIN, "changed while being read");
  }

  // What a view's reader makes of it once done: a page that failed was cut
  // off by another program, when the file now ends before it, or could not
  // be read; and the view that ends the file ends it as the last read does.
  void CheckView(bool failed, std::uint64_t viewEnd, bool last) const {
    if (failed) {
      struct stat now;
      if (::fstat(fd, &now) == 0 && static_cast<std::uint64_t>(now.st_size) < viewEnd)
        Fail(EAGAIN, "changed while being read");
      Fail(EIO, "cannot read");
    }
    if (last) CheckUnchangedAtTheEnd(viewEnd);
  }

  // Waits until a pipe has data or has lost its writer, looking every so
  // often whether to give up.
  void WaitForPipeData(const std::stop_token& stop) const {
    for (;;) {
      if (stop.stop_requested()) throw ReadingStopped();
      pollfd ready{fd, POLLIN, 0};
      const int n = ::poll(&ready, 1, kPipeWaitMilliseconds);
      if (n > 0) return;
      if (n < 0 && errno != EINTR) Fail(errno, "cannot read");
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
  if (file.fd < 0) file.Fail(errno, "cannot open");

  if (::fstat(file.fd, &file.opened) < 0) file.Fail(errno, "cannot open");
  if (S_ISDIR(file.opened.st_mode)) file.Fail(EISDIR, "cannot read");
  // A terminal, a socket or a device such as /dev/zero may never end.
  if (!S_ISREG(file.opened.st_mode) && !S_ISBLK(file.opened.st_mode) && !file.IsPipe())
    file.Fail(EINVAL, "not a file, disk or pipe");

  // A pipe stays non-blocking: a read then finds the end at once when there
  // is no writer, and waits in poll, where it can give up, when there is
  // one with no data yet. Everything else is read blocking.
  if (!file.IsPipe()) {
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) < 0) file.Fail(errno, "cannot open");
  }

  // The shared lock stands in for a share mode that lets others read but
  // not write. Only a conflicting lock refuses the file: a file system that
  // cannot lock at all still lets the file be read.
  int locked;
  do locked = ::flock(file.fd, LOCK_SH | LOCK_NB);
  while (locked < 0 && errno == EINTR);
  if (locked < 0 && errno == EWOULDBLOCK) file.Fail(errno, "cannot lock");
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
      file.CheckUnchangedAtTheEnd(file.bytesRead);
      return 0;
    }
    if (errno == EAGAIN && file.IsPipe()) {
      file.WaitForPipeData(stop);
    } else if (errno != EINTR) {
      file.Fail(errno, "cannot read");
    }
  }
}

std::unique_ptr<FileView> ReadOnlyFile::MapNext(std::size_t size) {
  Open& file = *open_;
  if (!S_ISREG(file.opened.st_mode) || file.opened.st_size == 0 || !SystemReadIsThePlatforms()) return nullptr;
  const std::uint64_t at = file.bytesRead;
  const auto end = static_cast<std::uint64_t>(file.opened.st_size);
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(size, end - at));
  const bool last = at + count == end;
  const Open* checker = &file;
  std::unique_ptr<MappedView> view = MappedView::Map(
      file.fd, at, count, [checker, viewEnd = at + count, last](bool failed) { checker->CheckView(failed, viewEnd, last); });
  if (!view) {
    // Read from here on, where the views have come to.
    if (::lseek(file.fd, static_cast<off_t>(at), SEEK_SET) < 0) file.Fail(errno, "cannot read");
    return nullptr;
  }
  file.bytesRead += count;
  return view;
}
