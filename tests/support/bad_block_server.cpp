// bad_block_server MOUNTPOINT SIZE BAD-OFFSET none|fails|stalls
//
// Serves, at MOUNTPOINT, a FUSE file system holding one read-only file,
// "file", of SIZE bytes of BadBlockDiskByte's pattern. The 4 KiB block at
// BAD-OFFSET cannot be read: every read that takes in any of it fails with
// EIO ("fails"), or never returns ("stalls") until the server is killed.
// Prints "ready" once the file system is mounted and "stalled" the first
// time a read stalls, each on a line of its own. Runs until it is killed.
#define FUSE_USE_VERSION 31
#include <fuse.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "tests/support/bad_block_disk.h"

namespace {

constexpr const char* kFileName = "/file";

struct Disk {
  std::uint64_t size = 0;
  std::uint64_t badOffset = 0;
  BadBlockDisk::Fault fault = BadBlockDisk::Fault::None;
} disk;

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

int GetAttributes(const char* path, struct stat* attributes, fuse_file_info*) {
  *attributes = {};
  if (std::strcmp(path, "/") == 0) {
    attributes->st_mode = S_IFDIR | 0555;
    attributes->st_nlink = 2;
    return 0;
  }
  if (std::strcmp(path, kFileName) != 0) return -ENOENT;
  attributes->st_mode = S_IFREG | 0444;
  attributes->st_nlink = 1;
  attributes->st_size = static_cast<off_t>(disk.size);
  attributes->st_mtime = 946684800;  // as a download's time, set long ago
  return 0;
}

int Open(const char* path, fuse_file_info* file) {
  if (std::strcmp(path, kFileName) != 0) return -ENOENT;
  if ((file->flags & O_ACCMODE) != O_RDONLY) return -EACCES;
  // Every read comes here as the reader makes it, not ahead of it through
  // the system's cache: the read that stalls is the reader's own.
  file->direct_io = 1;
  return 0;
}

int Read(const char*, char* into, std::size_t count, off_t at, fuse_file_info*) {
  const auto offset = static_cast<std::uint64_t>(at);
  if (offset >= disk.size) return 0;
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, disk.size - offset));
  const bool bad = offset < disk.badOffset + BadBlockDisk::kBlockSize && disk.badOffset < offset + count;
  if (bad && disk.fault == BadBlockDisk::Fault::Stalls) {
    static std::once_flag said;
    std::call_once(said, [] { Say("stalled"); });
    for (;;) ::pause();
  }
  if (bad && disk.fault == BadBlockDisk::Fault::ReadFails) return -EIO;
  for (std::size_t i = 0; i < count; ++i) into[i] = static_cast<char>(BadBlockDiskByte(offset + i));
  return static_cast<int>(count);
}

void* Init(fuse_conn_info*, fuse_config*) {
  Say("ready");
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s MOUNTPOINT SIZE BAD-OFFSET none|fails|stalls\n", argv[0]);
    return 2;
  }
  disk.size = std::strtoull(argv[2], nullptr, 10);
  disk.badOffset = std::strtoull(argv[3], nullptr, 10);
  const std::string fault = argv[4];
  disk.fault = fault == "fails"    ? BadBlockDisk::Fault::ReadFails
               : fault == "stalls" ? BadBlockDisk::Fault::Stalls
                                   : BadBlockDisk::Fault::None;
  // A test that dies leaves no server behind, holding the output of the
  // test run open.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  fuse_operations operations{};
  operations.getattr = GetAttributes;
  operations.open = Open;
  operations.read = Read;
  operations.init = Init;
  // In the foreground and read-only; the test takes the mount away.
  char* arguments[] = {argv[0], const_cast<char*>("-f"), const_cast<char*>("-o"), const_cast<char*>("ro"), argv[1],
                       nullptr};
  return fuse_main(5, arguments, &operations, nullptr);
}
