// The read-only file on what a POSIX system has of its own: advisory locks,
// pipes and devices, interrupted reads, files that others change while they
// are read, and names longer than 255 bytes; read as the digests read it,
// in pieces.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "file/file_pieces.h"
#include "file/read_only_file.h"
#include "tests/support/fake_read.h"
#include "tests/file/bytes_of.h"
#include "tests/support/file_checks.h"
#include "tests/support/lock_holder.h"
#include "tests/support/watchdog.h"

namespace {

TEST(ReadOnlyFile, OpenFailuresOfThisSystem) {
  TempDir dir;
  ExpectIoFailure([&] { BytesOf(dir.File(std::string(300, 'n'))); }, ENAMETOOLONG);
  ExpectIoFailure([&] { BytesOf(dir.File("missing/below")); }, ENOENT);
  ExpectIoFailure([&] { BytesOf(dir.path().string()); }, EISDIR);
}

TEST(ReadOnlyFile, FileHeldWithExclusiveLockByAnotherProcessFailsAtTheOpen) {
  TempDir dir;
  const std::string name = dir.Write("locked", "private");
  {
    const ExclusiveLockHolder holder(name);
    static int reads;
    reads = 0;
    const ScopedSystemRead counting([](SystemFile file, void* buffer, std::size_t count) {
      ++reads;
      return PlatformRead(file, buffer, count);
    });
    ExpectIoFailure([&] { BytesOf(name); }, EWOULDBLOCK);
    EXPECT_EQ(reads, 0) << "a locked file was read";
  }
  EXPECT_EQ(BytesOf(name), "private")
      << "the file is readable once the lock is gone";
}

// Readers share: a file that one reader holds open is read by another at
// the same time, as two windows may check one download.
TEST(ReadOnlyFile, TwoReadersOfOneFileReadItAtOnce) {
  TempDir dir;
  const std::string name = dir.Write("shared.iso", "read twice");
  const ReadOnlyFile first(name);
  EXPECT_EQ(BytesOf(name), "read twice");
}

TEST(ReadOnlyFile, OwnSharedLockIsReleasedAfterEveryCall) {
  TempDir dir;
  const std::string name = dir.Write("f", "data");
  BytesOf(name);
  const int fd = ::open(name.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "a lock outlived the call";
  ::close(fd);
}

// A pipe is read to its end: without a writer that is at once, and it
// holds no data. Devices that are neither disks nor pipes may
// never end and are refused at once.
TEST(ReadOnlyFile, PipeWithoutAWriterHoldsNoDataAndDevicesAreRefused) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Watchdog watchdog(10);
  EXPECT_EQ(BytesOf(fifo), "");
  ExpectIoFailure([&] { BytesOf("/dev/zero"); }, EINVAL);
  ExpectIoFailure([&] { BytesOf("/dev/null"); }, EINVAL);
}

// Another process changes the file between two reads: truncates it, grows
// it, rewrites it in place at the same size within the same second, cuts
// it and fills it with zeros, then puts its bytes and its time back once
// the reads are done, or rewrites it, puts its time back and adds a name
// for it (whose new change time must not pass for a name taken away). The
// bytes would be of no version of the file, so the read fails instead.
TEST(ReadOnlyFile, FileChangedWhileReadFails) {
  TempDir dir;
  for (auto change : {FileChangesDuringRead::Change::Truncate, FileChangesDuringRead::Change::Grow,
                      FileChangesDuringRead::Change::RewriteWithinTheSecond,
                      FileChangesDuringRead::Change::CutAndRefilledWithItsTime,
                      FileChangesDuringRead::Change::RewriteWithItsTimeAndALinkAdded}) {
    SCOPED_TRACE(static_cast<int>(change));
    const std::string name = dir.Write("f", RandomBytes(100000, 8));
    const FileChangesDuringRead changing(name, change);
    ExpectFailureAsChanged([&] { BytesOf(name); });
  }
}

// Removed from its folder while it is read, the file keeps every byte, and
// its new change time is the name's going, not a write: it is read whole.
TEST(ReadOnlyFile, FileRemovedWhileReadIsReadWhole) {
  TempDir dir;
  const std::string content = RandomBytes(100000, 9);
  const std::string name = dir.Write("f", content);
  const FileChangesDuringRead changing(name, FileChangesDuringRead::Change::Removed);
  EXPECT_EQ(BytesOf(name), content);
}

TEST(ReadOnlyFile, InterruptedReadsAreRetried) {
  TempDir dir;
  const std::string content = RandomBytes(5000, 5);
  const std::string name = dir.Write("f", content);
  const ScopedSystemRead read([](SystemFile file, void* buffer, std::size_t count) -> std::int64_t {
    static bool interrupt = true;
    interrupt = !interrupt;
    if (!interrupt) return FailedRead(EINTR);
    return PlatformRead(file, buffer, count);
  });
  EXPECT_EQ(BytesOf(name), content);
}

// The whole name goes to the system: cutting it at 255 bytes would open the
// decoy whose name is exactly that prefix.
TEST(ReadOnlyFile, NameLongerThan255BytesOpensTheWholeName) {
  TempDir dir;
  const std::string folder = dir.File(std::string(200, 'd'));
  std::filesystem::create_directory(folder);
  const std::string name = folder + "/" + std::string(200, 'f');
  ASSERT_GT(name.size(), 255u);

  const std::string decoyName = name.substr(0, 255);
  ASSERT_EQ(decoyName.substr(0, folder.size() + 1), folder + "/");
  std::FILE* decoy = std::fopen(decoyName.c_str(), "wb");
  ASSERT_NE(decoy, nullptr);
  std::fputs("decoy", decoy);
  std::fclose(decoy);
  std::FILE* real = std::fopen(name.c_str(), "wb");
  ASSERT_NE(real, nullptr);
  std::fputs("the real file", real);
  std::fclose(real);

  EXPECT_EQ(BytesOf(name), "the real file");
}

}  // namespace
