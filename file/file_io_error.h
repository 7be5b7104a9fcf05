// The failure of opening or reading a file.
#pragma once

#include <system_error>

// A file could not be opened or read. code() carries the system's error
// code, or ChangedWhileRead().
class FileIoError : public std::system_error {
 public:
  using std::system_error::system_error;
};

// The one failure the system has no code for: a regular file that changed
// while it was read, so that its bytes are of no one version of it. Its
// message says so.
std::error_code ChangedWhileRead();
