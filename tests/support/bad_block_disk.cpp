#include "tests/support/bad_block_disk.h"
#include "tests/support/watchdog.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A test that a watchdog or CTest ends kills its server, but a mount the
// server made in the machine's own mount namespace would stay behind, cut
// off. Mounted in a namespace of the test's own, it goes when the test and
// its server have gone. The namespace is the calling thread's, and that of
// every thread and process it starts from then on: the test's own main
// thread makes every disk. Only root may make one, and only where "/" is a
// mount point, to be made private: in a chroot (as Debian's builders and
// many containers run) it is none, and a namespace there would share every
// mount with the machine's. Elsewhere the mounts are the machine's, and the
// disk's destructor takes them away.
bool RootIsAMountPoint() {
  std::ifstream mounts("/proc/self/mountinfo");
  std::string id, parent, device, root, mountPoint, rest;
  while (mounts >> id >> parent >> device >> root >> mountPoint && std::getline(mounts, rest))
    if (mountPoint == "/") return true;
  return false;
}

// The server is built beside the test programs, which run from there. It is
// found before the test enters a mount namespace of its own: in one made
// inside a chroot the program's own file lies outside the namespace's root,
// and /proc/self/exe names nothing there.
const std::string& ServerPath() {
  static const std::string path = std::filesystem::canonical("/proc/self/exe").parent_path() / "bad_block_server";
  return path;
}

void MountInANamespaceOfTheTestsOwn() {
  static const bool entered = [] {
    if (!BadBlockDisk::MountedWhereTheTestAloneSeesIt()) return false;
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  static_cast<void>(entered);
}

}  // namespace

bool BadBlockDisk::MountedWhereTheTestAloneSeesIt() { return ::geteuid() == 0 && RootIsAMountPoint(); }

const std::optional<std::string>& BadBlockDisk::WhyNoneHere() {
  static const std::optional<std::string> why = []() -> std::optional<std::string> {
    try {
      const BadBlockDisk probe(kSectorSize, 0, Fault::None);
      return std::nullopt;
    } catch (const std::runtime_error& failure) {
      return failure.what();
    }
  }();
  return why;
}

BadBlockDisk::BadBlockDisk(std::uint64_t size, std::uint64_t badOffset, Fault fault)
    : size_(size), mountPoint_(dir_.File("mnt")), file_(mountPoint_ + "/file") {
  const std::string& server = ServerPath();
  MountInANamespaceOfTheTestsOwn();
  std::filesystem::create_directory(mountPoint_);
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const std::string sizeText = std::to_string(size), badText = std::to_string(badOffset);
  std::vector<char*> arguments = {const_cast<char*>(server.c_str()), mountPoint_.data(), const_cast<char*>(sizeText.c_str()),
                                  const_cast<char*>(badText.c_str()), const_cast<char*>(WordFor(fault)), nullptr};
  const int spawned = ::posix_spawn(&server_, server.c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  said_ = pipeEnds[0];
  if (spawned != 0) {
    server_ = -1;
    ::close(said_);
    throw std::runtime_error("cannot start " + server);
  }
  Watchdog::KillFirst(server_);
  if (ReadLine() != "ready") {
    ::kill(server_, SIGKILL);
    ::waitpid(server_, nullptr, 0);
    Watchdog::Forget(server_);
    ::close(said_);
    throw std::runtime_error("no FUSE file system could be mounted here (see the server's words above)");
  }
}

BadBlockDisk::~BadBlockDisk() {
  // Killed, the server's end of /dev/fuse closes and the kernel fails every
  // read still waiting on it; the mount is then taken away.
  ::kill(server_, SIGKILL);
  ::waitpid(server_, nullptr, 0);
  Watchdog::Forget(server_);
  ::umount2(mountPoint_.c_str(), MNT_DETACH);
  ::close(said_);
}

std::string BadBlockDisk::Content() const {
  std::string bytes(size_, '\0');
  for (std::uint64_t i = 0; i < size_; ++i) bytes[i] = static_cast<char>(BadBlockDiskByte(i));
  return bytes;
}

void BadBlockDisk::AwaitStall() {
  if (stalled_) return;
  if (ReadLine() != "stalled") throw std::runtime_error("the server ended before a call stalled");
  stalled_ = true;
}

bool BadBlockDisk::Stalled() {
  pollfd said{said_, POLLIN, 0};
  if (!stalled_ && ::poll(&said, 1, 0) == 1) AwaitStall();
  return stalled_;
}

std::uint64_t BadBlockDisk::FurthestRead() const {
  std::ifstream told(mountPoint_ + "/reach");
  std::uint64_t reach = 0;
  told >> reach;
  return reach;
}

void BadBlockDisk::StopAnswering() {
  ::kill(server_, SIGUSR1);
  if (!AwaitLine("stopped")) throw std::runtime_error("the server ended before it stopped answering");
}

void BadBlockDisk::AnswerAgain() {
  ::kill(server_, SIGUSR2);
  if (!AwaitLine("answering")) throw std::runtime_error("the server ended before it answered again");
}

// A stall the server told of meanwhile is taken note of on the way.
bool BadBlockDisk::AwaitLine(const std::string& wanted) {
  for (std::string line = ReadLine();; line = ReadLine()) {
    if (line == wanted) return true;
    if (line != "stalled") return false;
    stalled_ = true;
  }
}

std::string BadBlockDisk::ReadLine() {
  std::string line;
  char c;
  while (::read(said_, &c, 1) == 1 && c != '\n') line += c;
  return line;
}
