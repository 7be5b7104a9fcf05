// What ReadOnlyFile holds to alike on every platform: how often a read that
// waits on a pipe looks whether to stop, the words of its failures, and
// when a file read to its end gave the bytes of one version of it.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "file/file_io_error.h"

namespace read_only_file {

// How long a read waits for a pipe's data before it looks whether it
// should stop.
inline constexpr int kPipeWaitMilliseconds = 100;

// What a failed call was doing, said before the file's name.
inline constexpr const char* kCannotOpen = "cannot open";
inline constexpr const char* kCannotRead = "cannot read";
inline constexpr const char* kCannotLock = "cannot lock";
inline constexpr const char* kNotAFileDiskOrPipe = "not a file, disk or pipe";

[[noreturn]] inline void Fail(int code, const std::error_category& category, const char* what,
                              const std::string& name) {
  throw FileIoError(code, category, std::string(what) + " " + name);
}

// The file named `name` was read to its end, but not as one version.
[[noreturn]] inline void FailChangedWhileRead(const std::string& name) { throw FileIoError(ChangedWhileRead(), name); }

// A regular file that was truncated, grown or rewritten while it was read
// has given bytes of no single version of it, and their digest would
// describe no file at all: one read to its end is of one version when it
// ended where the file did at the open, the file still has that size, and
// no program wrote to it meanwhile, as its times say.
constexpr bool OneVersionWasRead(std::uint64_t bytesRead, std::uint64_t sizeAtOpen, std::uint64_t sizeNow,
                                 bool writtenMeanwhile) {
  return bytesRead == sizeAtOpen && sizeNow == sizeAtOpen && !writtenMeanwhile;
}

}  // namespace read_only_file
