// One named file opened for reading only, the way the whole-file digests
// read it. The system's own calls live in a source file per platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "file/file_io_error.h"

class ReadOnlyFile {
 public:
  // Opens `name` (bytes in the system's file-name form, handed to the system
  // whole, whatever their length) as an existing file, never creating it,
  // with read access only; other processes may go on reading it but not
  // write it while it is open. Only what can be read to an end is taken: a
  // regular file, a disk, or a pipe (FIFO), whose end is the end of the
  // data; a pipe without a writer holds no data. A directory, a terminal, a
  // socket or a device such as /dev/zero fails here. The open never waits
  // for a pipe's writer. Throws FileIoError.
  explicit ReadOnlyFile(const std::string& name);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // How many bytes the file holds, where it says: a regular file or a disk.
  std::optional<std::uint64_t> Size() const;

  // One read of up to `size` bytes into `into`; 0 once the data has ended.
  // A read from a pipe waits for its writer's data, but gives up with
  // ReadingStopped once `stop` is requested. A regular file whose size or
  // modification time changed while it was read (on POSIX systems its
  // change time too, unless it lost its name: a new version put in its
  // place, or the file deleted), or that ended at another size than it had
  // at the open, fails at its end ("changed while being read", its error
  // code ChangedWhileRead()): its bytes are of no one version of it. Throws
  // FileIoError when the read fails.
  std::size_t Read(std::uint8_t* into, std::size_t size, const std::stop_token& stop);

 private:
  struct Open;
  std::unique_ptr<Open> open_;
};
