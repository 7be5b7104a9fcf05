#include "tests/support/endless_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

EndlessWriter::EndlessWriter(std::string name, Kind kind) : thread_([this, name, kind] { Write(name, kind); }) {}

EndlessWriter::~EndlessWriter() {
  stop_ = true;
  thread_.join();
  std::signal(SIGPIPE, previousPipeHandler_);
}

// Non-blocking throughout, so that the writer notices it should stop
// whether or not anybody reads.
void EndlessWriter::Write(const std::string& name, Kind kind) {
  int fd = -1;
  while (!stop_ && (fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
    ::usleep(1000);  // no reader yet
  const std::string block(4096, 'w');
  while (!stop_) {
    pollfd ready{fd, POLLOUT, 0};
    if (kind == Kind::Silent) {
      ::usleep(1000);
    } else if (::poll(&ready, 1, 10) > 0 && ::write(fd, block.data(), block.size()) < 0) {
      ::usleep(1000);
    }
  }
  if (fd >= 0) ::close(fd);
}
