// Another party that writes into a pipe and never closes it: data without an
// end, until this object goes away.
#pragma once

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

class EndlessWriter {
 public:
  // Starts writing into the FIFO `name` as soon as a reader opens it.
  explicit EndlessWriter(std::string name);
  // Stops writing and closes the pipe.
  ~EndlessWriter();
  EndlessWriter(const EndlessWriter&) = delete;
  EndlessWriter& operator=(const EndlessWriter&) = delete;

 private:
  void Write(const std::string& name);

  std::atomic<bool> stop_ = false;
  // A write after the reader has gone must not end the test process.
  void (*previousPipeHandler_)(int) = std::signal(SIGPIPE, SIG_IGN);
  std::thread thread_;
};
