// Both digests from one read of real files: the digests, how far the run has
// come, a failure anywhere in the read, and a run stopped half way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "digest/file_digest.h"
#include "digest/file_digesting.h"
#include "tests/support/fake_read.h"
#include "tests/support/file_checks.h"
#include "tests/support/held_sha1.h"
#include "tests/support/oracle.h"
#include "tests/digest/digesting_outcome.h"
#include "tests/digest/digesting_with_sha1_held.h"
#include "tests/support/system_codes.h"

namespace {

TEST(FileDigesting, BothDigestsOfEverySizeFromOneRead) {
  TempDir dir;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1023}, std::size_t{1024},
                           std::size_t{1025}, std::size_t{(3 << 20) + 17}}) {
    SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
    const std::string content = RandomBytes(size, static_cast<unsigned>(size));
    const std::string name = dir.Write("f" + std::to_string(size), content);
    std::atomic<int> finished = 0;  // called from the run's threads
    FileDigesting run(name, FileReadPieceSize, [&finished] { ++finished; });
    EXPECT_EQ(run.Size(), size);
    run.Wait();
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(run.Md5Finished() && run.Sha1Finished());
    EXPECT_EQ(run.BytesDigested(), size);
    EXPECT_EQ(Outcome(run), Oracle(content));
  }
}

TEST(FileDigesting, AFailureAnywhereInTheReadFailsBothDigests) {
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(4 << 20, 4));
  const int before = OpenDescriptorCount();
  {
    const ReadFailsAfter failing(2);
    FileDigesting run(name, FileReadPieceSize, {});
    run.Wait();
    const std::string failed = "failed: " + std::to_string(kCodeReadFailed);
    EXPECT_EQ(Outcome(run), std::make_pair(failed, failed));
  }
  EXPECT_EQ(OpenDescriptorCount(), before) << "a file was left open";
  EXPECT_THROW(FileDigesting(dir.File("missing"), FileReadPieceSize, {}), FileIoError);
}

// How far a run has come is how far the slower digest has: with SHA-1 held
// at its first piece, MD5 can digest a file of one chunk and a half to its
// end, and still nothing is done.
TEST(FileDigesting, BytesDigestedIsWhatTheSlowerDigestHasTakenIn) {
  TempDir dir;
  const std::string content = RandomBytes(ReadAheadChunkSize(FileReadPieceSize) * 3 / 2, 6);
  const std::string name = dir.Write("f", content);
  const HeldSha1 held;
  FileDigesting run(name, FileReadPieceSize, {});
  while (!run.Md5Finished() || !HeldSha1::Waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(run.BytesDigested(), 0u) << "SHA-1 has taken in nothing yet";
  HeldSha1::Release();
  run.Wait();
  EXPECT_EQ(run.BytesDigested(), content.size());
  EXPECT_EQ(Outcome(run), Oracle(content));
}

// Stopped in mid-file, both digests end at once, with ReadingStopped.
TEST(FileDigesting, StopEndsBothDigests) {
  TempDir dir;
  const std::string name = dir.Write("f", RandomBytes(64 << 20, 5));
  std::atomic<int> finished = 0;
  FileDigesting run(name, FileReadPieceSize, [&finished] { ++finished; });
  run.Stop();
  run.Wait();
  EXPECT_EQ(finished, 2);
  EXPECT_THROW(run.Md5(), ReadingStopped);
  EXPECT_THROW(run.Sha1(), ReadingStopped);
  EXPECT_LT(run.BytesDigested(), std::uint64_t{64} << 20);
}

// Stopped while SHA-1 is in the middle of its first chunk: it ends with
// that chunk, MD5 at once, and the rest of the file is never read.
TEST_F(DigestingWithSha1Held, StoppedInMidChunkBothLanesEnd) {
  FileDigesting& run = Start(0);
  run.Stop();
  HeldSha1::Release();
  run.Wait();
  EXPECT_THROW(run.Md5(), ReadingStopped);
  EXPECT_THROW(run.Sha1(), ReadingStopped);
  EXPECT_LE(run.BytesDigested(), ReadAheadChunkSize(FileReadPieceSize));
}

}  // namespace
