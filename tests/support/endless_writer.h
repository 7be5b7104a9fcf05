// Another party that writes into a pipe and never closes it: data without an
// end, until this object goes away.
#pragma once

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

class EndlessWriter {
 public:
  // A writer that writes without end, or one that keeps the pipe open and
  // never writes a byte.
  enum class Kind { Streaming, Silent };

  // Opens the FIFO `name` for writing as soon as a reader opens it, and
  // writes into it or not.
  EndlessWriter(std::string name, Kind kind = Kind::Streaming);
  // Stops writing and closes the pipe.
  ~EndlessWriter();
  EndlessWriter(const EndlessWriter&) = delete;
  EndlessWriter& operator=(const EndlessWriter&) = delete;

 private:
  void Write(const std::string& name, Kind kind);

  std::atomic<bool> stop_ = false;
  // A write after the reader has gone must not end the test process.
  void (*previousPipeHandler_)(int) = std::signal(SIGPIPE, SIG_IGN);
  std::thread thread_;
};
