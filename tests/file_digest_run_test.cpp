// Both digests from one read of real files and pipes: the digests, how far
// the run has come, failures anywhere in the read, and stopping a run whose
// data never ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "digest/file_digest.h"
#include "digest/file_digest_run.h"
#include "tests/support/endless_writer.h"
#include "tests/support/fake_read.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The digest texts of a finished run, or "failed: <code>" for each digest
// that ended in a FileIoError.
std::pair<std::string, std::string> Outcome(const FileDigestRun& run) {
  const auto text = [](auto result) -> std::string {
    try {
      return result();
    } catch (const FileIoError& error) {
      return "failed: " + std::to_string(error.code().value());
    }
  };
  return {text([&] { return Md5ToHex(run.Md5()); }), text([&] { return Sha1ToHex(run.Sha1()); })};
}

std::pair<std::string, std::string> Oracle(const std::string& content) {
  return {OracleHex(OracleAlgorithm::Md5, content), OracleHex(OracleAlgorithm::Sha1, content)};
}

// Kills the test binary if a run that must end does not, instead of
// letting the whole test run hang.
class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
};

TEST(FileDigestRun, BothDigestsOfEverySizeFromOneRead) {
  TempDir dir;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1023}, std::size_t{1024},
                           std::size_t{1025}, std::size_t{(3 << 20) + 17}}) {
    SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
    const std::string content = RandomBytes(size, static_cast<unsigned>(size));
    const std::string name = dir.Write("f" + std::to_string(size), content);
    std::atomic<int> finished = 0;  // called from the run's threads
    FileDigestRun run(name, FileReadBlockSize, [&finished] { ++finished; });
    EXPECT_EQ(run.Size(), size);
    run.Wait();
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(run.Md5Finished() && run.Sha1Finished());
    EXPECT_EQ(run.BytesDigested(), size);
    EXPECT_EQ(Outcome(run), Oracle(content));
  }
}

TEST(FileDigestRun, AFailureAnywhereInTheReadFailsBothDigests) {
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(4 << 20, 4));
  const int before = OpenDescriptorCount();
  {
    const ReadFailsAfter failing(2);
    FileDigestRun run(name, FileReadBlockSize, {});
    run.Wait();
    EXPECT_EQ(Outcome(run), (std::pair<std::string, std::string>{"failed: 5", "failed: 5"}));  // EIO
  }
  for (auto change : {FileChangesDuringRead::Change::Truncate, FileChangesDuringRead::Change::Grow}) {
    const std::string changing = dir.Write("changing", RandomBytes(100000, 8));
    const FileChangesDuringRead changes(changing, change);
    FileDigestRun run(changing, FileReadBlockSize, {});
    run.Wait();
    EXPECT_EQ(Outcome(run), (std::pair<std::string, std::string>{"failed: 11", "failed: 11"}));  // EAGAIN
  }
  EXPECT_EQ(OpenDescriptorCount(), before) << "a descriptor was left open";
  EXPECT_THROW(FileDigestRun(dir.File("missing"), FileReadBlockSize, {}), FileIoError);
}

// A pipe can be read once only: both digests describe that one read.
TEST(FileDigestRun, PipeIsReadToTheEndOfItsData) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string content = RandomBytes(5 << 20, 9);
  const Watchdog watchdog(30);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);  // waits for the run to open it
    for (std::size_t at = 0; at < content.size();) {
      const ssize_t n = ::write(fd, content.data() + at, std::min<std::size_t>(content.size() - at, 70000));
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::close(fd);
  });
  const FileDigests digests = BothDigestsOfFile(fifo, FileReadBlockSize);
  writer.join();
  EXPECT_EQ(std::make_pair(Md5ToHex(digests.md5), Sha1ToHex(digests.sha1)), Oracle(content));
}

// A writer that goes on and on: stopping ends both digests at once, and
// the run's threads with them.
TEST(FileDigestRun, StopEndsARunWhoseDataNeverEnds) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Watchdog watchdog(30);
  EndlessWriter writer(fifo);
  std::atomic<int> finished = 0;
  {
    FileDigestRun run(fifo, FileReadBlockSize, [&finished] { ++finished; });
    EXPECT_EQ(run.Size(), std::nullopt);
    while (run.BytesDigested() < (2 << 20)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(run.Md5Finished());
    run.Stop();
    run.Wait();
    EXPECT_THROW(run.Md5(), ReadingStopped);
    EXPECT_THROW(run.Sha1(), ReadingStopped);
  }
  EXPECT_EQ(finished, 2);
}

}  // namespace
