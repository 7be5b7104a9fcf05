// The hash run over a file on a disk with a bad block (a FUSE file system of
// the test's own): the user is told the file could not be read, and a
// window closed while a read hangs closes.
#include <gtest/gtest.h>

#include "tests/support/bad_block_disk.h"
#include "tests/verify/hash_run_fixture.h"
#include "tests/verify/scripted_pump.h"
#include "tests/support/watchdog.h"
#include "verify/main_window_commands.h"

namespace {

constexpr std::uint64_t kSize = 3 << 20;

TEST_F(HashRunTest, AnUnreadableBlockEndsTheRunWithTheErrorText) {
  const Watchdog watchdog(60);
  const BadBlockDisk disk(kSize, kSize / 2, BadBlockDisk::Fault::ReadFails);
  RunOnceWithMatch();
  HashFile(disk.File(), md5);
  ExpectCleared("Error opening file: " + disk.File());
}

// Escape while the read of a block hangs: the run ends, the window is told
// to close, and nothing waits for the read.
TEST_F(HashRunTest, ClosingDuringAReadThatNeverComesBackEndsTheRun) {
  const Watchdog watchdog(60);
  BadBlockDisk disk(kSize, 0, BadBlockDisk::Fault::Stalls);
  MainWindowCommands commands(model, verifier);
  ScriptedPump pump;
  bool asked = false;
  pump.onTurn = [&](int) {
    if (asked || !model.Progress().reading) return;
    disk.AwaitStalledRead();
    asked = true;
    EXPECT_FALSE(commands.MayClose());
  };
  const Subscription lent = model.LendEventPump(pump);
  HashFile(disk.File(), md5);
  ExpectStoppedDuringMd5();
  EXPECT_TRUE(commands.TakePendingClose());
}

}  // namespace
