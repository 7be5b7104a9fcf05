// Reading ahead on a worker thread of its own: while the consumers digest one chunk
// of a file, the next is already being read into a buffer on another core.
// Several consumers may take the same chunks, each on a thread of its own,
// so that one read feeds several digests at once, and all of them see the
// very same bytes: each chunk is read from the file once, into one buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

#include "file/reading_stopped.h"
#include "workers/worker_job.h"

class ReadAhead {
 public:
  // One system read: fills `into` with up to `size` bytes and returns how
  // many, 0 once the data has ended; a failure is thrown. A read that would
  // wait for data (a pipe) gives up with ReadingStopped once `stop` is
  // requested. The function must own whatever it uses (hold the file it
  // reads by a shared pointer, say): a read that does not come back, on a
  // disk that stopped answering, is left to end on its own, with the
  // function, after the ReadAhead is gone.
  using ReadFunction =
      std::function<std::size_t(std::uint8_t* into, std::size_t size, const std::stop_token& stop)>;

  struct Chunk {
    const std::uint8_t* data;
    std::size_t size;
  };

  // Starts reading at once, into `slots` buffers of chunkSize bytes, with
  // `read`, which is only ever called from the reading thread, one call at
  // a time. Each of the `consumers` consumers takes every chunk, in order;
  // a buffer is filled again once all of them are done with it. Throws
  // std::system_error when no worker can be started.
  ReadAhead(ReadFunction read, std::size_t chunkSize, int consumers = 1, int slots = 2);
  // Stops the reading and waits for the reading thread, unless it is in
  // the middle of a read: that read may never come back, and is left behind
  // (the buffers and the read function live until it has returned); nothing
  // more is read after it.
  ~ReadAhead();

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  std::size_t ChunkSize() const;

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
  // Everything the reading thread touches, shared with it so that it can
  // outlive this object in a read that does not return.
  struct Shared;

  static void ReadAll(const std::shared_ptr<Shared>& shared);

  const std::shared_ptr<Shared> shared_;
  WorkerJob reader_;
};
