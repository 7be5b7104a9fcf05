// Reading ahead on a thread of its own: while the caller digests one chunk of
// a file, the next is already being copied out of the system's cache on the
// other core, so the copy no longer adds to the time a digest takes.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class ReadAhead {
 public:
  // One system read: fills `into` with up to `size` bytes and returns how
  // many, 0 once the data has ended; a failure is thrown.
  using ReadFunction = std::function<std::size_t(std::uint8_t* into, std::size_t size)>;

  struct Chunk {
    const std::uint8_t* data;
    std::size_t size;
  };

  // Starts reading at once with `read`, which is only ever called from the
  // reading thread, one call at a time. Throws std::system_error when no
  // thread can be started. Destruction stops the reading thread (after the
  // read it may be in) and waits for it.
  ReadAhead(ReadFunction read, std::size_t chunkSize);

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next chunk of the data, in order. A chunk holds chunkSize bytes
  // unless the data has ended in it: then it is the last, shorter and
  // possibly empty. A chunk stays valid until the next call. A failed read
  // is thrown here, after every chunk read before it; after the last chunk
  // or a failure, Next must not be called again.
  Chunk Next();

 private:
  // Two buffers: the reader fills one while the caller works on the other.
  struct Slot {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    std::exception_ptr failure;
    bool filled = false;
  };

  void ReadAll(std::stop_token stop);
  void Fill(Slot& slot);

  const ReadFunction read_;
  const std::size_t chunkSize_;
  Slot slots_[2];
  std::mutex mutex_;
  std::condition_variable_any changed_;
  int next_ = 0;          // the slot Next hands out next
  bool holding_ = false;  // whether the caller holds the other slot
  // Last: it starts once everything it uses exists, and is stopped and
  // joined before any of that goes.
  std::jthread reader_;
};
