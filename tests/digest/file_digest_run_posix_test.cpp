// Both digests from one read of what a POSIX system has of its own: pipes,
// with a writer that ends and one that never does, and files another
// program changes while they are read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "digest/file_digest.h"
#include "digest/file_digest_run.h"
#include "tests/support/endless_writer.h"
#include "tests/support/fake_read.h"
#include "tests/support/file_checks.h"
#include "tests/support/oracle.h"
#include "tests/support/watchdog.h"
#include "tests/support/run_outcome.h"

namespace {

// Another program changes the file while the run reads it: its bytes are of
// no one version, and both digests fail.
TEST(FileDigestRun, AFileChangedWhileReadFailsBothDigests) {
  TempDir dir;
  for (auto change : {FileChangesDuringRead::Change::Truncate, FileChangesDuringRead::Change::Grow}) {
    const std::string changing = dir.Write("changing", RandomBytes(100000, 8));
    const FileChangesDuringRead changes(changing, change);
    FileDigestRun run(changing, FileReadBlockSize, {});
    run.Wait();
    EXPECT_EQ(Outcome(run), (std::pair<std::string, std::string>{"failed: 11", "failed: 11"}));  // EAGAIN
  }
}

// A pipe can be read once only: both digests describe that one read.
TEST(FileDigestRun, PipeIsReadToTheEndOfItsData) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string content = RandomBytes(5 << 20, 9);
  const Watchdog watchdog(30);
  FifoWriterEnd end(fifo);
  std::thread writer([&, fd = end.TakeWriter()] {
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

// A writer that holds the pipe open and never writes: the read waits for
// data that never comes, and stopping ends it all the same.
TEST(FileDigestRun, StopEndsARunWhoseWriterStaysSilent) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Watchdog watchdog(30);
  EndlessWriter writer(fifo, EndlessWriter::Kind::Silent);
  FileDigestRun run(fifo, FileReadBlockSize, {});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(run.Md5Finished());
  run.Stop();
  run.Wait();
  EXPECT_THROW(run.Md5(), ReadingStopped);
  EXPECT_EQ(run.BytesDigested(), 0u);
}

}  // namespace
