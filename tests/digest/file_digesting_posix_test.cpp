// Both digests from one read of what a POSIX system has of its own: pipes,
// with a writer that ends and one that never does, and files another
// program changes while they are read.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <thread>

#include "digest/file_digest.h"
#include "digest/file_digesting.h"
#include "tests/support/endless_writer.h"
#include "tests/support/fake_read.h"
#include "tests/support/file_checks.h"
#include "tests/support/oracle.h"
#include "tests/support/watchdog.h"
#include "tests/digest/digesting_outcome.h"
#include "tests/digest/digesting_with_sha1_held.h"
#include "tests/support/system_codes.h"

namespace {

// What one run over a file that another program changes made of it: both
// digests and how many bytes they took in, or "refused" when the run found
// the change.
struct RunResult {
  std::pair<std::string, std::string> digests;
  std::uint64_t bytes = 0;
  std::optional<std::uint64_t> sizeAtTheOpen;
  bool refused() const { return digests.first == "refused"; }
};

RunResult RunOver(const std::string& name) {
  FileDigesting run(name, FileReadPieceSize, {});
  run.Wait();
  RunResult result{Outcome(run), run.BytesDigested(), run.Size()};
  if (result.digests.first.rfind("failed: ", 0) == 0) {
    EXPECT_EQ(result.digests.first, kFailedAsChanged);
    EXPECT_EQ(result.digests.second, result.digests.first);
    result.digests = {"refused", "refused"};
  }
  return result;
}

// Another program at work on a file while runs read it: `change` is done
// again and again, with the file open as `fd`, until this object goes.
class ChangingFile {
 public:
  ChangingFile(const std::string& name, std::function<void(int fd)> change)
      : fd_(::open(name.c_str(), O_RDWR)), thread_([this, change = std::move(change)] {
          while (!stop_) change(fd_);
        }) {}
  ~ChangingFile() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  ChangingFile(const ChangingFile&) = delete;
  ChangingFile& operator=(const ChangingFile&) = delete;

 private:
  const int fd_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

constexpr int kRunsPerCase = 40;
constexpr std::size_t kChunk = 1 << 20;
const std::string kContent = RandomBytes(2 * kChunk + 100, 10);

// Another program changes the file while the run reads it: its bytes are of
// no one version, and both digests fail.
TEST(FileDigesting, AFileChangedWhileReadFailsBothDigests) {
  TempDir dir;
  for (auto change : {FileChangesDuringRead::Change::Truncate, FileChangesDuringRead::Change::Grow}) {
    const std::string changing = dir.Write("changing", RandomBytes(100000, 8));
    const FileChangesDuringRead changes(changing, change);
    FileDigesting run(changing, FileReadPieceSize, {});
    run.Wait();
    EXPECT_EQ(Outcome(run), std::make_pair(kFailedAsChanged, kFailedAsChanged));
  }
}

// A pipe can be read once only: both digests describe that one read.
TEST(FileDigesting, PipeIsReadToTheEndOfItsData) {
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
  const FileDigests digests = BothDigestsOfFile(fifo, FileReadPieceSize);
  writer.join();
  EXPECT_EQ(std::make_pair(Md5ToHex(digests.md5), Sha1ToHex(digests.sha1)), Oracle(content));
}

// A writer that goes on and on, and one that holds the pipe open and never
// writes: stopping ends both digests at once, and the run's threads with
// them, whether the read was taking data or waiting for some that never
// comes.
TEST(FileDigesting, StopEndsARunWhoseDataNeverEnds) {
  for (const EndlessWriter::Kind kind : {EndlessWriter::Kind::Streaming, EndlessWriter::Kind::Silent}) {
    const bool silent = kind == EndlessWriter::Kind::Silent;
    SCOPED_TRACE(silent ? "a silent writer" : "a streaming writer");
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Watchdog watchdog(30);
    EndlessWriter writer(fifo, kind);
    std::atomic<int> finished = 0;
    {
      FileDigesting run(fifo, FileReadPieceSize, [&finished] { ++finished; });
      EXPECT_EQ(run.Size(), std::nullopt);
      if (silent) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      } else {
        while (run.BytesDigested() < (2 << 20)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_FALSE(run.Md5Finished());
      run.Stop();
      run.Wait();
      EXPECT_THROW(run.Md5(), ReadingStopped);
      EXPECT_THROW(run.Sha1(), ReadingStopped);
      if (silent) {
        EXPECT_EQ(run.BytesDigested(), 0u);
      }
    }
    EXPECT_EQ(finished, 2);
  }
}

// MD5 has run ahead as far as the read-ahead lets it (two chunks) and waits
// for a third when the file is cut off and SHA-1 let go. The reading finds
// the file cut short, and both digests fail with it: SHA-1 after the two
// chunks read before, MD5 at once.
TEST_F(DigestingWithSha1Held, OneLaneFailingEndsTheOtherAtOnce) {
  const Watchdog watchdog(60);
  FileDigesting& run = Start(2 * ReadAheadChunkSize(FileReadPieceSize));
  ASSERT_EQ(::truncate(name_.c_str(), 0), 0);
  HeldSha1::Release();
  run.Wait();
  EXPECT_EQ(Outcome(run), std::make_pair(kFailedAsChanged, kFailedAsChanged));
}


// A byte flipped again and again through a writable mapping, which changes
// neither the size nor (once its page is dirty) the time: each run's two
// digests are of one version of the file, never one of each, or the run
// is refused.
TEST(FileDigesting, BytesChangedInPlaceGiveBothDigestsOfOneVersion) {
  const Watchdog watchdog(120);
  TempDir dir;
  for (const std::size_t at : {std::size_t{0}, kChunk - 1, kChunk, kContent.size() - 1}) {
    SCOPED_TRACE("byte " + std::to_string(at) + " changing");
    std::string a = kContent, b = kContent;
    a[at] = 'A';
    b[at] = 'B';
    const std::string name = dir.Write("f", a);
    const int fd = ::open(name.c_str(), O_RDWR);
    auto* bytes = static_cast<volatile char*>(::mmap(nullptr, kContent.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    ASSERT_NE(bytes, MAP_FAILED);
    bytes[at] = 'A';  // its page dirty before the runs, so that flips leave the time alone
    {
      const ChangingFile flipping(name, [bytes, at](int) { bytes[at] = static_cast<char>(bytes[at] == 'A' ? 'B' : 'A'); });
      for (int run = 0; run < kRunsPerCase; ++run) {
        const RunResult result = RunOver(name);
        if (result.refused()) continue;
        EXPECT_TRUE(result.digests == Oracle(a) || result.digests == Oracle(b))
            << result.digests.first << " " << result.digests.second;
      }
    }
    ::munmap(const_cast<char*>(bytes), kContent.size());
    ::close(fd);
  }
}

// The file cut short, then filled again and given back its old time, again
// and again: while it is filled, it is each time a longer start of its
// bytes. A run gives the digests of the start it found at its open, whole,
// or is refused; never the digest of bytes the file never held (such as
// the zeros past a moment's end), nor of a shorter start than it found.
TEST(FileDigesting, AFileCutAndRestoredWithItsOldTimeGivesOnlyItsOwnBytes) {
  const Watchdog watchdog(120);
  TempDir dir;
  for (const std::size_t cut : {std::size_t{0}, kChunk + 10, kContent.size() - 1}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::string name = dir.Write("f", kContent);
    const timespec old[2] = {{946684800, 250}, {946684800, 250}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), old, 0), 0);
    const ChangingFile cutting(name, [cut, &old](int fd) {
      ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(cut)), 0);
      const auto rest = static_cast<ssize_t>(kContent.size() - cut);
      ASSERT_EQ(::pwrite(fd, kContent.data() + cut, static_cast<std::size_t>(rest), static_cast<off_t>(cut)), rest);
      ASSERT_EQ(::futimens(fd, old), 0);
    });
    for (int run = 0; run < kRunsPerCase; ++run) {
      const RunResult result = RunOver(name);
      if (result.refused()) continue;
      ASSERT_TRUE(result.sizeAtTheOpen.has_value());
      ASSERT_GE(*result.sizeAtTheOpen, cut);
      ASSERT_LE(*result.sizeAtTheOpen, kContent.size());
      EXPECT_EQ(result.bytes, *result.sizeAtTheOpen) << "a run took in another length than it found";
      EXPECT_EQ(result.digests, Oracle(kContent.substr(0, static_cast<std::size_t>(*result.sizeAtTheOpen)))) << result.bytes << " bytes";
    }
  }
}

}  // namespace
