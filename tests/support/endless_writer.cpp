/*
 * Opens a FIFO for writing without needing the program to read it, and runs a thread that fills
 * the pipe or merely holds it open. The thread owns the descriptor it is handed and closes it on
 * leaving its loop.
 */
#include "tests/support/endless_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

FifoWriterEnd::FifoWriterEnd(const std::string& name) {
  // O_NONBLOCK lets this open return with no writer there; without a reader, the blocking open for
  // writing below would wait.
  reader_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (reader_ < 0 || writer_ < 0) throw std::runtime_error("cannot open the FIFO " + name);
}

FifoWriterEnd::~FifoWriterEnd() {
  if (writer_ >= 0) ::close(writer_);
  ::close(reader_);
}

int FifoWriterEnd::TakeWriter() {
  const int writer = writer_;
  // With -1 left here the destructor skips the writing end, so only the taker closes it.
  writer_ = -1;
  return writer;
}

EndlessWriter::EndlessWriter(const std::string& name, Kind kind)
    : end_(name), thread_([this, fd = end_.TakeWriter(), kind] { Write(fd, kind); }) {}

EndlessWriter::~EndlessWriter() {
  stop_ = true;
  thread_.join();
}

// Waits in poll, never in write, so that the writer notices it should stop
// whether or not anybody reads.
void EndlessWriter::Write(int fd, Kind kind) {
  const std::string block(4096, 'w');
  while (!stop_) {
    pollfd ready{fd, POLLOUT, 0};
    if (kind == Kind::Streaming && ::poll(&ready, 1, 10) > 0) {
      (void)!::write(fd, block.data(), block.size());
    } else {
      ::usleep(1000);
    }
  }
  ::close(fd);
}
