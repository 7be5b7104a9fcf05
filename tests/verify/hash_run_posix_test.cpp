// The hash run on what a POSIX system has of its own: devices, advisory
// locks, files replaced behind the reader's back, and pipes whose writer
// never stops.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/endless_writer.h"
#include "tests/support/fake_read.h"
#include "tests/verify/hash_run_fixture.h"
#include "tests/support/lock_holder.h"
#include "tests/verify/scripted_pump.h"

namespace {

// A device that is neither a disk nor a pipe exists, so it passes the
// existence test; the open then refuses it, and the run says so instead of
// hanging or showing the digest of an endless stream.
TEST_F(HashRunTest, DevicesPassTheExistenceTestAndFailAtTheOpen) {
  for (const std::string device : {"/dev/null", "/dev/zero"}) {
    RunOnceWithMatch();
    HashFile(device, md5);
    ExpectCleared("Error opening file: " + device);
  }
}

TEST_F(HashRunTest, FileLockedByAnotherProcessIsAnErrorWithNoDigest) {
  RunOnceWithMatch();
  const ExclusiveLockHolder holder(name);
  HashFile(name, md5);
  ExpectCleared("Error opening file: " + name);
}

// Another program puts a new version of the file in place as soon as the
// read has ended: both digests describe the one version that was read.
struct ReplaceAfterTheRead {
  static inline std::string name, replacement;
  static inline bool done = false;
  static std::int64_t Read(SystemFile file, void* buffer, std::size_t count) {
    const std::int64_t n = PlatformRead(file, buffer, count);
    if (n == 0 && !done) {
      done = true;
      std::filesystem::rename(replacement, name);
    }
    return n;
  }
};

TEST_F(HashRunTest, BothDigestsDescribeTheOneVersionThatWasRead) {
  ReplaceAfterTheRead::name = name;
  ReplaceAfterTheRead::replacement = dir.Write("new-version", "a different file");
  ReplaceAfterTheRead::done = false;
  const ScopedSystemRead replacing(ReplaceAfterTheRead::Read);
  HashFile(name, sha1);
  EXPECT_TRUE(ReplaceAfterTheRead::done);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  EXPECT_EQ(model.Text(Field::sha1), SHA1);
  EXPECT_EQ(model.StatusText(), "Success");
}

// The window closes while a run reads a pipe whose writer never stops: the
// run ends soon, shows nothing more, and takes its progress bar with it.
TEST_F(HashRunTest, ClosingDuringARunOverAnEndlessPipeEndsIt) {
  const std::string fifo = dir.File("endless");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EndlessWriter writer(fifo);
  ScriptedPump pump;
  pump.onTurn = [&](int turn) {
    if (turn == 3) verifier.StopRun();
  };
  const Subscription lent = verifier.LendEventPump(pump);
  HashFile(fifo, md5);
  EXPECT_GE(pump.turns, 3);
  ExpectStoppedDuringMd5();
}

// The window closes while a run waits on a pipe whose writer never writes:
// the reading gives up within a second and lets go of the pipe, so that
// the writer finds no reader left, as after the program has gone.
TEST_F(HashRunTest, ClosingDuringARunOverASilentPipeLetsGoOfItWithinASecond) {
  const std::string fifo = dir.File("silent");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EndlessWriter writer(fifo, EndlessWriter::Kind::Silent);
  const int before = OpenDescriptorCount();
  ScriptedPump pump;
  pump.onTurn = [&](int turn) {
    if (turn == 3) verifier.StopRun();
  };
  const Subscription lent = verifier.LendEventPump(pump);
  HashFile(fifo, md5);
  ExpectStoppedDuringMd5();
  const auto stopped = std::chrono::steady_clock::now();
  while (OpenDescriptorCount() != before && std::chrono::steady_clock::now() - stopped < std::chrono::seconds(1))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(OpenDescriptorCount(), before) << "the pipe is still open a second after the window closed";
}

}  // namespace
