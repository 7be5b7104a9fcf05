// Reading a named file from start to end in blocks, the way the whole-file
// digests consume it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

// A file could not be opened or read. code() carries the system's error code.
class FileIoError : public std::system_error {
 public:
  using std::system_error::system_error;
};

// Receives the bytes of one read: count is blockSize for every read but the
// last, which is shorter and may be empty.
using BlockSink = std::function<void(const std::uint8_t* data, std::uint32_t count)>;

// Opens the file `name` (bytes in the system's file-name encoding, passed to
// the system whole, whatever its length) read-only, never creating it, and
// holds a shared advisory lock on it while reading, so that a file another
// process holds with an exclusive lock fails here. Only regular files and
// block devices are read: a FIFO, a socket or a character device fails at
// the open (which never blocks), since such a stream may never end and
// cannot give the same bytes twice. A regular file that changes size or
// modification time while it is read fails after the last read (EAGAIN).
//
// Then reads the file in reads of blockSize bytes and hands each to sink,
// until a read returns fewer than blockSize bytes: a file whose length is a
// multiple of blockSize, the empty file included, ends with a read of 0 bytes.
// A read fills its block unless the data has ended, however little each
// system read returns. The blocks are served from two buffers of about
// 1 MiB (or blockSize, if larger) that a thread of the call's own refills
// while sink works; sink is called on the calling thread.
//
// Throws FileIoError when the open or a read fails, std::system_error when
// the reading thread cannot be started, std::invalid_argument when blockSize
// is 0, and passes on whatever sink throws. Whatever ends the
// call, the file is closed and the buffers released before it returns.
void ReadFileBlocks(const std::string& name, std::uint32_t blockSize, const BlockSink& sink);
