// Regular files are read through views of their pages, not copied out. What
// is mapped, and a file that another program cuts off, grows or rewrites
// under its views: the read fails as it would have with copies, and the
// program never ends on the bus error a cut-off page raises.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>

#include "digest/file_blocks.h"
#include "digest/file_digest.h"
#include "digest/file_digest_run.h"
#include "digest/read_only_file.h"
#include "tests/support/fake_read.h"
#include "tests/support/file_checks.h"
#include "tests/support/held_sha1.h"
#include "tests/support/run_outcome.h"
#include "tests/support/system_codes.h"
#include "tests/support/watchdog.h"

namespace {

constexpr std::size_t kMiB = 1 << 20;

// An old time stamp, so that any write now gives the file another one.
void MakeOld(const std::string& name) {
  const timespec times[2] = {{946684800, 0}, {946684800, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

void CutTo(const std::string& name, off_t size) { ASSERT_EQ(::truncate(name.c_str(), size), 0); }

TEST(ReadOnlyFile, MapsRegularFilesInViewsAndLeavesTheRestToReads) {
  TempDir dir;
  const std::string content = RandomBytes(3 * kMiB + 5, 1);
  const std::string name = dir.Write("f", content);
  {
    ReadOnlyFile file(name);
    std::string seen;
    for (std::size_t expected : {kMiB, kMiB, kMiB, std::size_t{5}, std::size_t{0}}) {
      const std::unique_ptr<FileView> view = file.MapNext(kMiB);
      ASSERT_NE(view, nullptr);
      ASSERT_EQ(view->Size(), expected);
      seen.append(reinterpret_cast<const char*>(view->Data()), view->Size());
      view->ThrowUnlessIntact();
    }
    EXPECT_EQ(seen, content);
  }
  // Pieces of any size, as odd block sizes give, start anywhere in a page.
  {
    ReadOnlyFile file(name);
    std::string seen;
    for (std::unique_ptr<FileView> view; (view = file.MapNext(1000 * 1047)) && view->Size() > 0;)
      seen.append(reinterpret_cast<const char*>(view->Data()), view->Size());
    EXPECT_EQ(seen, content);
  }
  // A file that says it is empty may not be (the system's own files), and a
  // replaced read must see every byte: both are read.
  EXPECT_EQ(ReadOnlyFile(dir.Write("empty", "")).MapNext(kMiB), nullptr);
  const ReadFailsAfter replaced(100);
  EXPECT_EQ(ReadOnlyFile(name).MapNext(kMiB), nullptr);
}

// Cut off in the middle of the second view: the first stays the file's, the
// second reads the part cut off as zeros and refuses what it gave.
TEST(ReadOnlyFile, AViewWhoseFileIsCutOffReadsZerosAndFails) {
  TempDir dir;
  const std::string content = RandomBytes(2 * kMiB, 2);
  const std::string name = dir.Write("f", content);
  ReadOnlyFile file(name);
  const std::unique_ptr<FileView> first = file.MapNext(kMiB);
  const std::unique_ptr<FileView> second = file.MapNext(kMiB);
  ASSERT_TRUE(first && second);
  CutTo(name, static_cast<off_t>(kMiB + kMiB / 2));
  const std::string seen(reinterpret_cast<const char*>(second->Data()), second->Size());
  EXPECT_EQ(seen.substr(0, kMiB / 2), content.substr(kMiB, kMiB / 2));
  EXPECT_EQ(seen.substr(kMiB / 2), std::string(kMiB / 2, '\0'));
  EXPECT_NO_THROW(first->ThrowUnlessIntact());
  ExpectIoFailure([&] { second->ThrowUnlessIntact(); }, kCodeChangedWhileRead);
}

// The guard takes only the bus errors of views: any other still ends the
// program, as it would without it.
TEST(ReadOnlyFileDeathTest, ABusErrorOutsideTheViewsStillEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(2 * kMiB, 3));
  ReadOnlyFile file(name);
  const std::unique_ptr<FileView> view = file.MapNext(kMiB);  // the guard is in place
  ASSERT_NE(view, nullptr);
  EXPECT_DEATH(
      {
        const int fd = ::open(name.c_str(), O_RDONLY);
        const auto* bytes = static_cast<const volatile char*>(::mmap(nullptr, kMiB, PROT_READ, MAP_SHARED, fd, 0));
        CutTo(name, 0);
        std::printf("%d\n", bytes[10]);
      },
      "");
}

// The file changes in the middle of the read, while a view of its one chunk
// is being digested: whatever the change, it is seen once the view has been
// read, not only when it was made.
TEST(FileDigest, AMappedFileChangedWhileReadFails) {
  TempDir dir;
  const std::string content = RandomBytes(100000, 4);
  const struct {
    const char* change;
    void (*make)(const std::string& name);
  } cases[] = {
      {"cut off", [](const std::string& name) { CutTo(name, 5000); }},
      {"grown", [](const std::string& name) { CutTo(name, 200000); }},
      {"rewritten in place", [](const std::string& name) {
         const int fd = ::open(name.c_str(), O_WRONLY);
         ASSERT_EQ(::pwrite(fd, "changed", 7, 50000), 7);
         ::close(fd);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    const std::string name = dir.Write("f", content);
    MakeOld(name);
    bool changed = false;
    std::uint64_t sum = 0;  // every byte is read, as a digest reads them
    ExpectIoFailure(
        [&] {
          ReadFileBlocks(name, FileReadBlockSize, [&](const std::uint8_t* data, std::uint32_t count) {
            if (!std::exchange(changed, true)) c.make(name);
            sum = std::accumulate(data, data + count, sum);
          });
        },
        kCodeChangedWhileRead);
  }
}

// A run of an 8 MiB file whose SHA-1 lane is held at its first block.
class RunWithSha1Held : public ::testing::Test {
 protected:
  // Starts the run and waits until SHA-1 is held and MD5 has compressed
  // at least `md5Bytes`.
  FileDigestRun& Start(std::uint64_t md5Bytes) {
    run_.emplace(name_, FileReadBlockSize, std::function<void()>{});
    while (!HeldSha1::Waiting() || HeldSha1::Md5BytesTaken() < md5Bytes)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return *run_;
  }

  TempDir dir_;
  const std::string name_ = dir_.Write("f", RandomBytes(8 * kMiB, 5));
  const Watchdog watchdog_{60};
  const HeldSha1 held_;
  std::optional<FileDigestRun> run_;
};

// MD5 has run ahead as far as the read-ahead lets it (two chunks) and waits
// for a third when the file is cut off and SHA-1 let go. SHA-1 finds its
// view cut off, and its failure must end MD5 too, which would otherwise
// wait for ever for the chunk SHA-1 never hands back.
TEST_F(RunWithSha1Held, OneLaneFailingEndsTheOtherAtOnce) {
  FileDigestRun& run = Start(2 * ReadAheadChunkSize(FileReadBlockSize));
  CutTo(name_, 0);
  HeldSha1::Release();
  run.Wait();
  const std::string failed = "failed: " + std::to_string(kCodeChangedWhileRead);
  EXPECT_EQ(Outcome(run), std::make_pair(failed, failed));
}

// Stopped while SHA-1 is in the middle of its first chunk: it ends with
// that chunk, MD5 at once, and the rest of the file is never read.
TEST_F(RunWithSha1Held, StoppedInMidChunkBothLanesEnd) {
  FileDigestRun& run = Start(0);
  run.Stop();
  HeldSha1::Release();
  run.Wait();
  EXPECT_THROW(run.Md5(), ReadingStopped);
  EXPECT_THROW(run.Sha1(), ReadingStopped);
  EXPECT_LE(run.BytesDigested(), ReadAheadChunkSize(FileReadBlockSize));
}

}  // namespace
