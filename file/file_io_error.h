// The failure of opening or reading a file.
#pragma once

#include <system_error>

// A file could not be opened or read. code() carries the system's error code.
class FileIoError : public std::system_error {
 public:
  using std::system_error::system_error;
};
