// Reading ahead on a thread of its own: while the consumers digest one chunk
// of a file, the next is already being read (mapped where the file can be,
// or else copied out of the system's cache) on another core. Several consumers may take the same chunks, each on a thread
// of its own, so that one read feeds several digests at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "digest/file_view.h"

// Thrown to the consumers, and by a read that waits for data, once the
// reading has been stopped.
class ReadingStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "the reading was stopped"; }
};

class ReadAhead {
 public:
  // One system read: fills `into` with up to `size` bytes and returns how
  // many, 0 once the data has ended; a failure is thrown. A read that would
  // wait for data (a pipe) gives up with ReadingStopped once `stop` is
  // requested.
  using ReadFunction =
      std::function<std::size_t(std::uint8_t* into, std::size_t size, const std::stop_token& stop)>;

  // The next chunk of up to `size` bytes as a view, or nullptr to have it
  // read into a buffer with ReadFunction; a failure is thrown.
  using MapFunction = std::function<std::unique_ptr<FileView>(std::size_t size)>;

  struct Chunk {
    const std::uint8_t* data;
    std::size_t size;
    // Where the chunk is a view: whose ThrowUnlessIntact the consumer
    // calls once done with the bytes.
    const FileView* view;
  };

  // Starts reading at once: each chunk is mapped with `map` (when given)
  // or read with `read`, which are only ever called from the reading
  // thread, one call at a time, into `slots` slots of chunkSize bytes (a
  // slot's buffer made when a chunk is first read into it). Each of the `consumers` consumers takes every chunk, in order; a
  // buffer is filled again once all of them are done with it. Throws
  // std::system_error when no thread can be started. Destruction stops the
  // reading thread (after the read it may be in) and waits for it.
  ReadAhead(ReadFunction read, std::size_t chunkSize, int consumers = 1, int slots = 2, MapFunction map = {});
  ~ReadAhead();

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  std::size_t ChunkSize() const { return chunkSize_; }

  // The next chunk for consumer `consumer` (0 to consumers - 1), which hands
  // back the chunk it took before. A chunk holds chunkSize bytes unless the
  // data has ended in it: then it is the last, shorter and possibly empty.
  // A failed read is thrown here, after every chunk read before it; once
  // Stop has been called, ReadingStopped is. After the last chunk or a
  // failure, the consumer must not call Next again.
  Chunk Next(int consumer);

  // Stops the reading: the reading thread ends after the read it is in (a
  // read waiting on a pipe gives up), and every consumer waiting in Next,
  // or calling it later, gets ReadingStopped, or `why` when one is given
  // (a consumer that failed gives the others its failure). The first
  // Stop's reason holds. May be called from any thread.
  void Stop(std::exception_ptr why = nullptr);

 private:
  struct Slot {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::unique_ptr<FileView> view;  // the chunk, where it was mapped
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::exception_ptr failure;
    std::int64_t sequence = -1;  // the number of the chunk it holds
    int pending = 0;             // consumers that have not handed it back
  };
  struct Consumer {
    std::int64_t next = 0;  // the chunk it takes next
    bool holding = false;   // whether it holds chunk next - 1
  };

  void ReadAll(std::stop_token stop);
  void Fill(Slot& slot, const std::stop_token& stop);

  const ReadFunction read_;
  const MapFunction map_;
  const std::size_t chunkSize_;
  const int consumerCount_;
  std::vector<Slot> slots_;
  std::vector<Consumer> consumers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopped_ = false;
  std::exception_ptr stopReason_;
  // Last: it starts once everything it uses exists, and is stopped and
  // joined before any of that goes.
  std::jthread reader_;
};
