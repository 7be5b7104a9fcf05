// A disk with one bad block, for what a read error does to a run: a FUSE
// file system of its own, served by another process (bad_block_server),
// that holds one file of a known pattern. Every read of its bad block fails
// with EIO, as a worn USB stick's or a failing disk's does; or, with
// Fault::Stalls, never comes back, as a hung network share's does, until
// this object goes away. With Fault::None the file is read as a disk's are,
// through the kernel's cache. With Fault::OpenStalls no open of the file comes
// back; with Fault::StopsWhenTold, no look at the file, no open of it and
// no listing of its folder, once StopAnswering has been called; with Fault::CloseStalls, no close of
// it until AnswerAgain has been called. No other kind of fault could be had
// on demand here: the test machines have no device mapper for dm-error.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdlib>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/temp_dir.h"

// The byte the file holds at `offset`: a pattern that repeats only past
// any file a test uses, so that a block read from the wrong place shows.
inline std::uint8_t BadBlockDiskByte(std::uint64_t offset) {
  return static_cast<std::uint8_t>(offset * 131 + offset / 4093);
}

class BadBlockDisk {
 public:
  enum class Fault { None, ReadFails, Stalls, OpenStalls, StopsWhenTold, CloseStalls };
  // The disk's unit: a bad block is one sector of it (the disk's block, not
  // the 64 bytes an engine compresses).
  static constexpr std::uint64_t kSectorSize = 4096;

  // The server's word for each fault, and back.
  static constexpr std::pair<Fault, const char*> kFaultWords[] = {
      {Fault::None, "none"},
      {Fault::ReadFails, "fails"},
      {Fault::Stalls, "stalls"},
      {Fault::OpenStalls, "open-stalls"},
      {Fault::StopsWhenTold, "stops-when-told"},
      {Fault::CloseStalls, "close-stalls"},
  };
  static const char* WordFor(Fault fault) {
    for (const auto& [each, word] : kFaultWords)
      if (each == fault) return word;
    return "none";
  }
  static std::optional<Fault> FaultNamed(std::string_view word) {
    for (const auto& [fault, each] : kFaultWords)
      if (each == word) return fault;
    return std::nullopt;
  }

  // Whether the disks are mounted in a mount namespace of the test's own,
  // which goes with the test however it ends: as root, where "/" is a
  // mount point (not in a chroot). Elsewhere they are the machine's.
  static bool MountedWhereTheTestAloneSeesIt();

  // Why no disk can be mounted here (no FUSE in a container, say), or
  // nothing when one can: found out once, by mounting one.
  static const std::optional<std::string>& WhyNoneHere();

  // Mounts a file of `size` bytes whose sector at `badOffset` (a multiple of
  // kSectorSize) has `fault`. Returns once the file can be opened; throws
  // std::runtime_error, with the server's own words, when no FUSE file
  // system can be mounted here.
  BadBlockDisk(std::uint64_t size, std::uint64_t badOffset, Fault fault);
  // Ends the server: a read still waiting on a stalled block then fails.
  ~BadBlockDisk();
  BadBlockDisk(const BadBlockDisk&) = delete;
  BadBlockDisk& operator=(const BadBlockDisk&) = delete;

  const std::string& File() const { return file_; }
  // The file's bytes as a string, bad block and all (for its digests).
  std::string Content() const;

  // Waits until a call has stalled: a read that reached the stalled block,
  // an open, a look at the file after StopAnswering, or a close.
  void AwaitStall();
  // Whether a call has stalled by now; never waits.
  bool Stalled();
  // The end of the furthest read of the file that the disk has been asked
  // for so far: with Fault::None, the kernel's reading ahead shows in it.
  std::uint64_t FurthestRead() const;
  // From now on no look at the file and no open of it comes back
  // (Fault::StopsWhenTold); returns once the server has stopped answering.
  void StopAnswering();
  // Every close held (Fault::CloseStalls) returns, and every close after it
  // does at once; returns once the server answers again.
  void AnswerAgain();

 private:
  std::string ReadLine();
  bool AwaitLine(const std::string& wanted);

  const std::uint64_t size_;
  bool stalled_ = false;
  TempDir dir_;
  std::string mountPoint_;
  std::string file_;
  pid_t server_ = -1;
  int said_ = -1;  // what the server says, a line at a time
};

// At a test's start: a test that needs a disk is skipped, saying why, where
// none can be mounted; where ULVO_NO_SKIPS is set (./dev.sh test), that
// fails it instead.
#define SKIP_WITHOUT_A_TEST_DISK()                                                                  \
  if (const std::optional<std::string>& why = BadBlockDisk::WhyNoneHere()) {                       \
    if (std::getenv("ULVO_NO_SKIPS")) FAIL() << "no test disk here, and no test may be skipped: " << *why; \
    GTEST_SKIP() << "no test disk here: " << *why;                                                 \
  }
