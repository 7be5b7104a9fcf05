// Files on a disk with a bad block, served by a FUSE file system of the
// test's own: a block that cannot be read ends both digests at once with
// the read's own error, wherever it lies; a read that never comes back does
// not keep a stopped run from ending.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "digest/file_digest.h"
#include "digest/file_digesting.h"
#include "tests/support/bad_block_disk.h"
#include "tests/support/file_checks.h"
#include "tests/digest/digesting_outcome.h"
#include "tests/support/watchdog.h"

namespace {

constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t kSize = 3 * kMiB + 5000;

// Whether a process's mounts, as /proc/PID/mountinfo lists them, hold one
// at `point`.
bool Mounted(const std::string& mountinfo, const std::string& point) {
  std::ifstream mounts(mountinfo);
  std::string id, parent, device, root, mountPoint, rest;
  while (mounts >> id >> parent >> device >> root >> mountPoint && std::getline(mounts, rest))
    if (mountPoint == point) return true;
  return false;
}

// A test that a watchdog or CTest kills leaves no mount on the machine: the
// disk is mounted in a mount namespace of the test's own, which the
// process that started the test does not see.
TEST(BadBlockDisk, IsMountedWhereTheTestAloneSeesIt) {
  SKIP_WITHOUT_A_TEST_DISK();
  const BadBlockDisk disk(kSize, 0, BadBlockDisk::Fault::None);
  // Skipped even where no test may be: nothing a test run does makes "/" a
  // mount point in a chroot, where every other test runs (the other
  // release's system is given one).
  if (!BadBlockDisk::MountedWhereTheTestAloneSeesIt())
    GTEST_SKIP() << "only root makes a mount namespace of its own, and only where \"/\" is a mount point (not in "
                    "a chroot): here the disk is the machine's, and its destructor takes it away";
  const std::string point = std::filesystem::path(disk.File()).parent_path().string();
  EXPECT_TRUE(Mounted("/proc/self/mountinfo", point));
  EXPECT_FALSE(Mounted("/proc/" + std::to_string(::getppid()) + "/mountinfo", point))
      << "the process that started the test sees the disk";
}

// The disk's own reads are right: what its good file gives is its bytes.
TEST(BadBlockDisk, AFileWithoutABadBlockGivesItsDigests) {
  SKIP_WITHOUT_A_TEST_DISK();
  const BadBlockDisk disk(kSize, 0, BadBlockDisk::Fault::None);
  const FileDigests digests = BothDigestsOfFile(disk.File(), FileReadPieceSize);
  EXPECT_EQ(std::make_pair(Md5ToHex(digests.md5), Sha1ToHex(digests.sha1)), Oracle(disk.Content()));
}

TEST(BadBlockDisk, AnUnreadableBlockFailsBothDigestsWithTheReadsError) {
  SKIP_WITHOUT_A_TEST_DISK();
  const Watchdog watchdog(60);
  const std::string failed = "failed: " + std::to_string(EIO);
  for (const std::uint64_t bad : {std::uint64_t{0}, kMiB + 8 * BadBlockDisk::kSectorSize, kSize / 4096 * 4096}) {
    SCOPED_TRACE("bad block at " + std::to_string(bad));
    const BadBlockDisk disk(kSize, bad, BadBlockDisk::Fault::ReadFails);
    FileDigesting run(disk.File(), FileReadPieceSize, {});
    run.Wait();
    EXPECT_EQ(Outcome(run), std::make_pair(failed, failed));
    ExpectIoFailure([&] { Md5OfFile(disk.File(), FileReadPieceSize); }, EIO);
  }
}

// The read of the third chunk never comes back. Stopped, the run ends at
// once all the same: its digests with ReadingStopped, and the run itself
// without waiting for the read, which fails only when the disk goes away.
TEST(BadBlockDisk, AStoppedRunEndsWithoutTheReadThatNeverComesBack) {
  SKIP_WITHOUT_A_TEST_DISK();
  const Watchdog watchdog(60);
  BadBlockDisk disk(kSize, 2 * kMiB + BadBlockDisk::kSectorSize, BadBlockDisk::Fault::Stalls);
  {
    FileDigesting run(disk.File(), FileReadPieceSize, {});
    disk.AwaitStall();
    run.Stop();
    run.Wait();
    EXPECT_THROW(run.Md5(), ReadingStopped);
    EXPECT_THROW(run.Sha1(), ReadingStopped);
    EXPECT_LE(run.BytesDigested(), 2 * kMiB);
  }  // gone, though its read still waits
}

}  // namespace
