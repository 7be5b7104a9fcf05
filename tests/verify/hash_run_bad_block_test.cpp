// The hash run over a file on a disk with a bad block (a FUSE file system of
// the test's own): the user is told the file could not be read, and a
// window closed while the disk does not answer closes.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/support/bad_block_disk.h"
#include "tests/verify/hash_run_fixture.h"
#include "tests/verify/scripted_pump.h"
#include "tests/support/watchdog.h"
#include "verify/main_window_commands.h"
#include "verify/pending_call.h"

namespace {

constexpr std::uint64_t kSize = 3 << 20;

TEST_F(HashRunTest, AnUnreadableBlockEndsTheRunWithTheErrorText) {
  SKIP_WITHOUT_A_TEST_DISK();
  const Watchdog watchdog(60);
  const BadBlockDisk disk(kSize, kSize / 2, BadBlockDisk::Fault::ReadFails);
  RunOnceWithMatch();
  HashFile(disk.File(), md5);
  ExpectCleared("Error opening file: " + disk.File());
}

// A disk or share that stops answering wherever the run meets it: in the
// read of a block, in the open, or in the look at the name once the share
// has gone. The window's loop goes on turning while the call hangs, and the
// status line says what the run waits for (never what the check before it
// found); asked to close, the run ends at once, leaving the call behind,
// and the window is told to close.
// Were the call made on the window's thread, the loop would never turn
// again, and the watchdog would end the test.
TEST_F(HashRunTest, ADiskThatStopsAnsweringNeverHoldsTheWindow) {
  SKIP_WITHOUT_A_TEST_DISK();
  struct Case {
    const char* what;
    BadBlockDisk::Fault fault;
    const char* status;
  };
  const Case cases[] = {
      {"a read never returns", BadBlockDisk::Fault::Stalls, "Generating MD5 sum..."},
      {"the open never returns", BadBlockDisk::Fault::OpenStalls, "Generating MD5 sum..."},
      {"the share stopped answering after the file was named", BadBlockDisk::Fault::StopsWhenTold,
       "Looking for the file..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Watchdog watchdog(60);
    BadBlockDisk disk(kSize, 0, c.fault);
    RunOnceWithMatch();
    if (c.fault == BadBlockDisk::Fault::StopsWhenTold) disk.StopAnswering();
    MainWindowCommands commands(model, verifier, toolkit);
    ScriptedPump pump;
    int turnsSinceTheStall = 0;
    std::optional<bool> mayClose;
    pump.onTurn = [&](int) {
      if (!disk.Stalled() || mayClose) return;
      // A few turns more, as a person takes to reach for Escape, once the
      // status line says what the run waits for.
      if (++turnsSinceTheStall >= 3 && model.StatusText() == c.status) mayClose = commands.MayClose();
    };
    const Subscription lent = verifier.LendEventPump(pump);
    HashFile(disk.File(), md5);
    EXPECT_EQ(mayClose, false) << "the window was not asked to close while the call hung";
    EXPECT_TRUE(commands.TakePendingClose());
    ExpectCleared(c.status);
    EXPECT_EQ(model.Progress(), RunProgress{});
  }
}

void AwaitNoneLeftBehind() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (WorkerJob::LeftBehind(Party::FileSystem) != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(WorkerJob::LeftBehind(Party::FileSystem), 0);
}

// A share whose close never answers (its flush, which the closing process
// waits for): the run shows its verdict and ends all the same, and the
// close is left behind on a worker until the share answers again. Were the
// file closed on the window's thread, the run would never end, and the
// watchdog would end the test.
TEST_F(HashRunTest, ACloseThatNeverAnswersIsLeftBehind) {
  SKIP_WITHOUT_A_TEST_DISK();
  const Watchdog watchdog(60);
  BadBlockDisk disk(kSize, 0, BadBlockDisk::Fault::CloseStalls);
  const std::string digest = OracleHex(OracleAlgorithm::Md5, disk.Content());
  ScriptedPump pump;
  const Subscription lent = verifier.LendEventPump(pump);
  HashFile(disk.File(), digest);
  EXPECT_EQ(model.StatusText(), "Success");
  EXPECT_EQ(model.Progress(), RunProgress{});
  disk.AwaitStall();
  EXPECT_EQ(WorkerJob::LeftBehind(Party::FileSystem), 1);
  disk.AnswerAgain();
  AwaitNoneLeftBehind();
}

// Check after check of a file on a share whose closes never answer, as a
// person retries: once kMostCallsLeftBehind closes wait, every check is
// refused at once, saying why, whatever file it names; once the share
// answers, the closes come back and checks go on.
TEST_F(HashRunTest, PastTheMostClosesLeftBehindChecksWaitForTheShare) {
  SKIP_WITHOUT_A_TEST_DISK();
  const Watchdog watchdog(120);
  BadBlockDisk disk(kSize, 0, BadBlockDisk::Fault::CloseStalls);
  const std::string digest = OracleHex(OracleAlgorithm::Md5, disk.Content());
  const std::string refused = "A disk or share stopped answering; no check until it answers";
  for (int check = 1; check <= kMostCallsLeftBehind; ++check) {
    HashFile(disk.File(), digest);
    ASSERT_EQ(model.StatusText(), "Success") << "check " << check;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (WorkerJob::LeftBehind(Party::FileSystem) < check && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (const std::string& file : {disk.File(), name}) {
    SCOPED_TRACE(file);
    HashFile(file, md5);
    ExpectCleared(refused);
  }
  EXPECT_EQ(WorkerJob::LeftBehind(Party::FileSystem), kMostCallsLeftBehind);
  disk.AnswerAgain();
  AwaitNoneLeftBehind();
  HashFile(disk.File(), digest);
  EXPECT_EQ(model.StatusText(), "Success");
}

}  // namespace
