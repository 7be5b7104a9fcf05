// Whole-file digests on real files: the reads they make, the digests they
// give, and every way an open or a read can fail, each leaving no descriptor
// behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>

#include "digest/file_digest.h"
#include "tests/support/fake_read.h"
#include "tests/support/lock_holder.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs Md5OfFile, Sha1OfFile and ReadFileBlocks on temporary files, pipes, directories and
// devices, and compares each hex digest with an oracle's over the same bytes held in memory.
// Contents come from a seeded generator, so a failing case repeats with identical bytes. Expected
// failures go through ExpectIoFailure, which checks the error code and the descriptor count
// together. Where a test needs reads to fail, stop short or meet a changed file, it puts a scoped
// object in place before the call, and the end of that object's scope marks the end of the
// disturbance.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Records the byte count of each callback and ignores the data. The closing short block is
// recorded too, so an empty file gives {0} and not an empty list.
std::vector<std::uint32_t> ReadSizes(const std::string& name, std::uint32_t blockSize) {
  std::vector<std::uint32_t> sizes;
  ReadFileBlocks(name, blockSize,
                 [&sizes](const std::uint8_t*, std::uint32_t count) { sizes.push_back(count); });
  return sizes;
}

// Kills the test binary if a call that must not block does, instead of
// letting the whole run hang.
class Watchdog {
 public:
  // SIGALRM is left at its default action, which ends the process.
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  // Cancels the pending alarm; otherwise it would go off in the middle of some later test.
  ~Watchdog() { ::alarm(0); }
};

struct SizeCase {
  std::size_t size;
  std::vector<std::uint32_t> reads;
};

TEST(FileDigest, ReadsInBlocksAndDigestsExactlyTheFileBytes) {
  // A block shorter than 1024 marks the end of the file. A size that is an exact multiple
  // therefore needs one more, empty block: 2048 gives 1024, 1024, 0, while 1025 ends with its
  // block of 1.
  const SizeCase cases[] = {
      {0, {0}},
      {1, {1}},
      {1023, {1023}},
      {1024, {1024, 0}},
      {1025, {1024, 1}},
      {2048, {1024, 1024, 0}},
      {100000, std::vector<std::uint32_t>(97, 1024)},
  };
  TempDir dir;
  for (const SizeCase& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.size) + " bytes");
    const std::string content = RandomBytes(c.size, static_cast<unsigned>(c.size));
    const std::string name = dir.Write("f" + std::to_string(c.size), content);

    std::vector<std::uint32_t> expectedReads = c.reads;
    // 97 full blocks cover 99328 bytes, so the last one holds 100000 - 99328 = 672.
    if (c.size == 100000) expectedReads.push_back(100000 % 1024);
    EXPECT_EQ(ReadSizes(name, FileReadBlockSize), expectedReads);
    EXPECT_EQ(Md5ToHex(Md5OfFile(name, FileReadBlockSize)), OracleHex(OracleAlgorithm::Md5, content));
    EXPECT_EQ(Sha1ToHex(Sha1OfFile(name, FileReadBlockSize)),
              OracleHex(OracleAlgorithm::Sha1, content));
  }
}

TEST(FileDigest, AnyBlockSizeGivesTheSameDigest) {
  TempDir dir;
  const std::string content = RandomBytes(5000, 1);
  const std::string name = dir.Write("f", content);
  // The sizes put the end of the 5000 bytes in different places: 7 leaves a last block of 2, 64
  // leaves 8, 4999 leaves 1, 5000 leaves an empty one, and 65536 takes the whole file in one short
  // block.
  for (std::uint32_t blockSize : {1u, 7u, 64u, 4999u, 5000u, 65536u}) {
    EXPECT_EQ(Md5ToHex(Md5OfFile(name, blockSize)), OracleHex(OracleAlgorithm::Md5, content))
        << blockSize;
    EXPECT_EQ(Sha1ToHex(Sha1OfFile(name, blockSize)), OracleHex(OracleAlgorithm::Sha1, content))
        << blockSize;
  }
  // A zero block size is a caller's mistake, reported as invalid_argument and not as a
  // FileIoError.
  EXPECT_THROW(Md5OfFile(name, 0), std::invalid_argument);
}

// Expects the call to fail with a FileIoError carrying `code`, and to leave
// no descriptor open.
template <typename Call>
void ExpectIoFailure(Call call, int code) {
  // Comparing with a count taken just before the call keeps descriptors that were already open out
  // of the result.
  const int before = OpenDescriptorCount();
  try {
    call();
    // ADD_FAILURE records the failure without leaving the function, so the descriptor check below
    // still runs.
    ADD_FAILURE() << "no failure";
  } catch (const FileIoError& error) {
    EXPECT_EQ(error.code().value(), code) << error.what();
  }
  EXPECT_EQ(OpenDescriptorCount(), before) << "a descriptor was left open";
}

TEST(FileDigest, OpenFailuresCarryTheSystemErrorCode) {
  TempDir dir;
  const std::string deleted = dir.Write("deleted", "gone before the open");
  std::filesystem::remove(deleted);
  // A single component of 300 bytes is over the usual limit of 255, so the system refuses the name
  // itself, whether or not such a file exists.
  const std::string tooLongComponent = dir.File(std::string(300, 'n'));

  ExpectIoFailure([&] { Md5OfFile(dir.File("missing"), FileReadBlockSize); }, ENOENT);
  ExpectIoFailure([&] { Sha1OfFile(deleted, FileReadBlockSize); }, ENOENT);
  ExpectIoFailure([&] { Md5OfFile(tooLongComponent, FileReadBlockSize); }, ENAMETOOLONG);
  ExpectIoFailure([&] { Md5OfFile(dir.File("missing/below"), FileReadBlockSize); }, ENOENT);
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing"))) << "the open created the file";
}

TEST(FileDigest, DirectoryHandedStraightInFailsAtTheRead) {
  TempDir dir;
  // Linux lets a directory be opened read-only; it is read() that answers EISDIR. The descriptor
  // is already open by then and has to be closed on the way out.
  ExpectIoFailure([&] { Md5OfFile(dir.path().string(), FileReadBlockSize); }, EISDIR);
  ExpectIoFailure([&] { Sha1OfFile(dir.path().string(), FileReadBlockSize); }, EISDIR);
}

TEST(FileDigest, FileHeldWithExclusiveLockByAnotherProcessFailsAtTheOpen) {
  TempDir dir;
  const std::string name = dir.Write("locked", "private");
  {
    const ExclusiveLockHolder holder(name);
    // The lambda captures nothing, so the counter it increments has to be static. It is set to 0
    // separately because a static keeps its value if the test is repeated in the same process.
    static int reads;
    reads = 0;
    const ScopedSystemRead counting([](int fd, void* buffer, std::size_t count) {
      ++reads;
      return ::read(fd, buffer, count);
    });
    // EWOULDBLOCK is flock's answer to a non-blocking request that conflicts, so the call gives up
    // at once and doesn't wait for the holder.
    ExpectIoFailure([&] { Md5OfFile(name, FileReadBlockSize); }, EWOULDBLOCK);
    ExpectIoFailure([&] { Sha1OfFile(name, FileReadBlockSize); }, EWOULDBLOCK);
    EXPECT_EQ(reads, 0) << "a locked file was read";
  }
  EXPECT_EQ(Md5ToHex(Md5OfFile(name, FileReadBlockSize)), OracleHex(OracleAlgorithm::Md5, "private"))
      << "the file is readable once the lock is gone";
}

TEST(FileDigest, OwnSharedLockIsReleasedAfterEveryCall) {
  TempDir dir;
  const std::string name = dir.Write("f", "data");
  Md5OfFile(name, FileReadBlockSize);
  // flock locks belong to the open file description, so this separate open would conflict with a
  // leftover shared lock even within the same process.
  const int fd = ::open(name.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "a lock outlived the call";
  ::close(fd);
}

// A pipe is read to its end: without a writer that is at once, and the
// digest is that of no data. Devices that are neither disks nor pipes may
// never end and are refused at once.
TEST(FileDigest, PipeWithoutAWriterHoldsNoDataAndDevicesAreRefused) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Has to stand before the calls: opening a FIFO for reading can wait for a writer, and /dev/zero
  // never reaches an end.
  const Watchdog watchdog(10);
  EXPECT_EQ(Md5ToHex(Md5OfFile(fifo, FileReadBlockSize)), OracleHex(OracleAlgorithm::Md5, ""));
  ExpectIoFailure([&] { Md5OfFile("/dev/zero", FileReadBlockSize); }, EINVAL);
  ExpectIoFailure([&] { Sha1OfFile("/dev/null", FileReadBlockSize); }, EINVAL);
}

// However little each system read returns, every block but the last is full.
TEST(FileDigest, ShortSystemReadsStillFillEveryBlock) {
  TempDir dir;
  const std::string content = RandomBytes(3000, 3);
  const std::string name = dir.Write("f", content);
  // With at most 300 bytes a time, a block of 1024 takes at least four reads, for example 300 +
  // 300 + 300 + 124.
  const ScopedSystemRead trickle([](int fd, void* buffer, std::size_t count) {
    return ::read(fd, buffer, std::min<std::size_t>(count, 300));
  });
  EXPECT_EQ(ReadSizes(name, FileReadBlockSize), (std::vector<std::uint32_t>{1024, 1024, 952}));
  EXPECT_EQ(Md5ToHex(Md5OfFile(name, FileReadBlockSize)), OracleHex(OracleAlgorithm::Md5, content));
}

// Another process changes the file between two reads; the digest would be of
// no version of the file, so the call fails instead.
TEST(FileDigest, FileTruncatedOrGrownWhileReadFails) {
  TempDir dir;
  for (auto change : {FileChangesDuringRead::Change::Truncate, FileChangesDuringRead::Change::Grow}) {
    // Written afresh for each change, so that both start from the full 100000 bytes.
    const std::string name = dir.Write("f", RandomBytes(100000, 8));
    const FileChangesDuringRead changing(name, change);
    ExpectIoFailure([&] { Md5OfFile(name, FileReadBlockSize); }, EAGAIN);
  }
}

TEST(FileDigest, ReadErrorInMidFileFailsAndClosesTheFile) {
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(4 << 20, 4));
  {
    // The inner scope ends this failure before the next one is set up, so the two never overlap.
    const ReadFailsAfter failing(1);
    ExpectIoFailure([&] { Md5OfFile(name, FileReadBlockSize); }, EIO);
  }
  const ReadFailsAfter failing(3);
  ExpectIoFailure([&] { Sha1OfFile(name, FileReadBlockSize); }, EIO);
}

TEST(FileDigest, InterruptedReadsAreRetried) {
  TempDir dir;
  const std::string content = RandomBytes(5000, 5);
  const std::string name = dir.Write("f", content);
  // The return type is spelled out because -1 is an int and ::read gives ssize_t, which a lambda
  // can't deduce together.
  const ScopedSystemRead read([](int fd, void* buffer, std::size_t count) -> ssize_t {
    static bool interrupt = true;
    // The flag flips before it is tested, so the first call fails with EINTR, the second reads,
    // the third fails again, and so on. No data is consumed by a failed call.
    interrupt = !interrupt;
    if (!interrupt) {
      errno = EINTR;
      return -1;
    }
    return ::read(fd, buffer, count);
  });
  EXPECT_EQ(Md5ToHex(Md5OfFile(name, FileReadBlockSize)), OracleHex(OracleAlgorithm::Md5, content));
}

// The whole name goes to the system: cutting it at 255 bytes would open the
// decoy whose name is exactly that prefix.
TEST(FileDigest, NameLongerThan255BytesOpensTheWholeName) {
  TempDir dir;
  // Folder and file names of 200 bytes each stay within the limit for one component, while the
  // joined path exceeds 255.
  const std::string folder = dir.File(std::string(200, 'd'));
  std::filesystem::create_directory(folder);
  const std::string name = folder + "/" + std::string(200, 'f');
  ASSERT_GT(name.size(), 255u);

  const std::string decoyName = name.substr(0, 255);
  // Makes sure the cut falls after the folder's slash, which needs a short temporary path. With a
  // folder path of 216 bytes, the decoy's own name is 255 - 217 = 38 letters long.
  ASSERT_EQ(decoyName.substr(0, folder.size() + 1), folder + "/");
  std::FILE* decoy = std::fopen(decoyName.c_str(), "wb");
  ASSERT_NE(decoy, nullptr);
  std::fputs("decoy", decoy);
  std::fclose(decoy);
  std::FILE* real = std::fopen(name.c_str(), "wb");
  ASSERT_NE(real, nullptr);
  std::fputs("the real file", real);
  std::fclose(real);

  EXPECT_EQ(Md5ToHex(Md5OfFile(name, FileReadBlockSize)),
            OracleHex(OracleAlgorithm::Md5, "the real file"));
  EXPECT_EQ(Sha1ToHex(Sha1OfFile(name, FileReadBlockSize)),
            OracleHex(OracleAlgorithm::Sha1, "the real file"));
}

TEST(FileDigest, FailureInsideTheConsumerStillClosesTheFile) {
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(3000, 6));
  const int before = OpenDescriptorCount();
  // The consumer throws at its first block, and its exception must arrive unchanged, not turned
  // into a FileIoError.
  EXPECT_THROW(ReadFileBlocks(name, FileReadBlockSize,
                              [](const std::uint8_t*, std::uint32_t) { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(OpenDescriptorCount(), before);
}

}  // namespace
