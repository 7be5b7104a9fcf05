// bad_block_server MOUNTPOINT SIZE BAD-OFFSET none|fails|stalls|open-stalls|stops-when-told|close-stalls
//
// Serves, at MOUNTPOINT, a FUSE file system holding one read-only file,
// "file", of SIZE bytes of BadBlockDiskByte's pattern. With "fails" or
// "stalls", the 4 KiB sector at BAD-OFFSET cannot be read: every read that
// takes in any of it fails with EIO, or never returns until the server is
// killed. With "open-stalls", no open of the file ever returns, as on a
// share whose server went away between the file's listing and its open;
// with "stops-when-told", every look at the file, every open of it and
// every listing of the folder never returns once the server has been sent
// SIGUSR1, as on a share that stopped answering after the file was named. With "close-stalls", no close
// of the file returns (its flush, which the closing process waits for, as
// a share flushes a file before it lets go of it) until the server has been
// sent SIGUSR2, as on a share that stopped answering and came back: then
// every held close returns, and later ones do at once. With "none", the file is read
// through the kernel's cache, as a disk's files are, and the kernel reads
// ahead of its reader as it sees fit. A second file, "reach", holds the
// furthest byte of "file" that any read has asked for so far, in decimal.
// Prints "ready" once the file system is mounted, "stopped" once told to
// stop answering, "answering" once told to answer again, and "stalled" the
// first time a call stalls, each on a line of its own. Runs until it is
// killed.
#define FUSE_USE_VERSION 31
#include <fuse.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "tests/support/bad_block_disk.h"

namespace {

constexpr const char* kFileName = "/file";
constexpr const char* kReachName = "/reach";

struct Disk {
  std::uint64_t size = 0;
  std::uint64_t badOffset = 0;
  BadBlockDisk::Fault fault = BadBlockDisk::Fault::None;
} disk;

std::atomic<bool> told = false;
std::atomic<bool> answeringAgain = false;

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// A call that never returns: its thread of the server waits until the
// server is killed, which fails the call in the kernel.
[[noreturn]] void Stall() {
  static std::once_flag said;
  std::call_once(said, [] { Say("stalled"); });
  for (;;) ::pause();
}

bool StoppedAnswering() { return disk.fault == BadBlockDisk::Fault::StopsWhenTold && told; }

// A call held until the server is told to answer again.
void StallUntilAnsweringAgain() {
  static std::once_flag said;
  std::call_once(said, [] { Say("stalled"); });
  while (!answeringAgain) ::usleep(10000);
}

// The end of the furthest read of the file asked for.
std::atomic<std::uint64_t> reach = 0;

int GetAttributes(const char* path, struct stat* attributes, fuse_file_info*) {
  if (std::strcmp(path, kFileName) == 0 && StoppedAnswering()) Stall();
  *attributes = {};
  if (std::strcmp(path, "/") == 0) {
    attributes->st_mode = S_IFDIR | 0555;
    attributes->st_nlink = 2;
    return 0;
  }
  const bool isReach = std::strcmp(path, kReachName) == 0;
  if (std::strcmp(path, kFileName) != 0 && !isReach) return -ENOENT;
  attributes->st_mode = S_IFREG | 0444;
  attributes->st_nlink = 1;
  attributes->st_size = isReach ? 32 : static_cast<off_t>(disk.size);
  attributes->st_mtime = 946684800;  // as a download's time, set long ago
  return 0;
}

int Open(const char* path, fuse_file_info* file) {
  const bool isReach = std::strcmp(path, kReachName) == 0;
  if (std::strcmp(path, kFileName) != 0 && !isReach) return -ENOENT;
  if ((file->flags & O_ACCMODE) != O_RDONLY) return -EACCES;
  if (!isReach && (disk.fault == BadBlockDisk::Fault::OpenStalls || StoppedAnswering())) Stall();
  // With a fault, every read comes here as the reader makes it, not ahead
  // of it through the system's cache: the read that fails or stalls is the
  // reader's own. The reach is told as it is when read.
  file->direct_io = isReach || disk.fault != BadBlockDisk::Fault::None;
  return 0;
}

int Read(const char* path, char* into, std::size_t count, off_t at, fuse_file_info*) {
  if (std::strcmp(path, kReachName) == 0) {
    const std::string said = std::to_string(reach.load()) + "\n";
    if (at != 0) return 0;
    const std::size_t length = std::min(count, said.size());
    std::memcpy(into, said.data(), length);
    return static_cast<int>(length);
  }
  const auto offset = static_cast<std::uint64_t>(at);
  if (offset >= disk.size) return 0;
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, disk.size - offset));
  for (std::uint64_t end = offset + count, was = reach.load(); end > was && !reach.compare_exchange_weak(was, end);) {
  }
  const bool bad = offset < disk.badOffset + BadBlockDisk::kSectorSize && disk.badOffset < offset + count;
  if (bad && disk.fault == BadBlockDisk::Fault::Stalls) Stall();
  if (bad && disk.fault == BadBlockDisk::Fault::ReadFails) return -EIO;
  for (std::size_t i = 0; i < count; ++i) into[i] = static_cast<char>(BadBlockDiskByte(offset + i));
  return static_cast<int>(count);
}

int Flush(const char* path, fuse_file_info*) {
  if (std::strcmp(path, kFileName) == 0 && disk.fault == BadBlockDisk::Fault::CloseStalls) StallUntilAnsweringAgain();
  return 0;
}

int List(const char* path, void* into, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
  if (std::strcmp(path, "/") != 0) return -ENOTDIR;
  if (StoppedAnswering()) Stall();
  for (const char* name : {".", "..", kFileName + 1, kReachName + 1}) fill(into, name, nullptr, 0, fuse_fill_dir_flags{});
  return 0;
}

void* Init(fuse_conn_info*, fuse_config* config) {
  // Every look at the file reaches the server, none is answered from the
  // kernel's cache: a share that stops answering is seen to at once.
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  Say("ready");
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<BadBlockDisk::Fault> fault = argc == 5 ? BadBlockDisk::FaultNamed(argv[4]) : std::nullopt;
  if (!fault) {
    std::fprintf(stderr,
                 "usage: %s MOUNTPOINT SIZE BAD-OFFSET none|fails|stalls|open-stalls|stops-when-told|close-stalls\n",
                 argv[0]);
    return 2;
  }
  disk.size = std::strtoull(argv[2], nullptr, 10);
  disk.badOffset = std::strtoull(argv[3], nullptr, 10);
  disk.fault = *fault;
  // Said from the handler itself, with the one call it may make, so that
  // whoever told the server knows when it has stopped answering.
  std::signal(SIGUSR1, [](int) {
    told = true;
    static constexpr char kStopped[] = "stopped\n";
    (void)!::write(STDOUT_FILENO, kStopped, sizeof kStopped - 1);
  });
  std::signal(SIGUSR2, [](int) {
    answeringAgain = true;
    static constexpr char kAnswering[] = "answering\n";
    (void)!::write(STDOUT_FILENO, kAnswering, sizeof kAnswering - 1);
  });
  // A test that dies leaves no server behind, holding the output of the
  // test run open.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  fuse_operations operations{};
  operations.getattr = GetAttributes;
  operations.open = Open;
  operations.read = Read;
  operations.flush = Flush;
  operations.readdir = List;
  operations.init = Init;
  // In the foreground and read-only; the test takes the mount away.
  char* arguments[] = {argv[0], const_cast<char*>("-f"), const_cast<char*>("-o"), const_cast<char*>("ro"), argv[1],
                       nullptr};
  return fuse_main(5, arguments, &operations, nullptr);
}
