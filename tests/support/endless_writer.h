// The writing end of a pipe (FIFO) for the tests, and a writer that never
// stops.
#pragma once

#include <atomic>
#include <string>
#include <thread>

// Opens the FIFO `name` for writing at once, before the program under test
// opens it for reading: a reading end of the test's own, held as long as
// this object lives, lets the open complete, and keeps what is written in
// the pipe until the program reads it. The program then finds a writer the
// moment it opens the FIFO, and the end of the data when the writer closes.
class FifoWriterEnd {
 public:
  explicit FifoWriterEnd(const std::string& name);
  ~FifoWriterEnd();
  FifoWriterEnd(const FifoWriterEnd&) = delete;
  FifoWriterEnd& operator=(const FifoWriterEnd&) = delete;

  // The writing end's descriptor; the caller closes it to end the data.
  int TakeWriter();

 private:
  int reader_ = -1;
  int writer_ = -1;
};

// A writer that keeps a FIFO open and writes into it without end, or never
// writes a byte, until this object goes away.
class EndlessWriter {
 public:
  enum class Kind { Streaming, Silent };

  explicit EndlessWriter(const std::string& name, Kind kind = Kind::Streaming);
  ~EndlessWriter();
  EndlessWriter(const EndlessWriter&) = delete;
  EndlessWriter& operator=(const EndlessWriter&) = delete;

 private:
  void Write(int fd, Kind kind);

  std::atomic<bool> stop_ = false;
  FifoWriterEnd end_;
  std::thread thread_;
};
