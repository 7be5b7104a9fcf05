// Stand-ins for the system read, for the one failure a real file cannot
// produce on demand: a read that fails in mid-file.
#pragma once

#include <cstddef>
#include <string>

#include "file/system_read.h"

// Installs a read function for the life of the object, then puts the
// previous one back.
class ScopedSystemRead {
 public:
  explicit ScopedSystemRead(SystemReadFunction read) : previous_(ReplaceSystemRead(read)) {}
  ~ScopedSystemRead() { ReplaceSystemRead(previous_); }
  ScopedSystemRead(const ScopedSystemRead&) = delete;
  ScopedSystemRead& operator=(const ScopedSystemRead&) = delete;

 private:
  SystemReadFunction previous_;
};

// Reads for real `goodReads` times, then fails every read with
// kCodeReadFailed.
class ReadFailsAfter : public ScopedSystemRead {
 public:
  explicit ReadFailsAfter(int goodReads);
};

// Reads for real, and after the first read truncates the file at `name` to
// 5000 bytes, appends to it, or rewrites its first bytes in place and gives
// it a time stamp in the same second as before (the file's time is set to
// the middle of a second when this object is made), as another program
// would while it is read; or cuts it where the read has come to and fills
// it out again with zeros, which the reads then see, and once they have
// reached the end puts its bytes and its time back; or rewrites its first
// bytes, puts its very time back and gives it a second name (a hard link).
// Or, changing none of its bytes, removes it from its folder. (Where the
// system lets another program write a file that is being read.)
class FileChangesDuringRead : public ScopedSystemRead {
 public:
  enum class Change {
    Truncate,
    Grow,
    RewriteWithinTheSecond,
    CutAndRefilledWithItsTime,
    RewriteWithItsTimeAndALinkAdded,
    Removed,
  };
  FileChangesDuringRead(const std::string& name, Change change);
};
