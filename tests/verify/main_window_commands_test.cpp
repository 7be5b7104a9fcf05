// What the window's commands do to the window's working state, over a real
// file: what each puts into FileField, whether it starts a run, what it
// clears, and how a close asked for during a run waits for the run.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/verify/hash_run_fixture.h"
#include "tests/verify/scripted_pump.h"
#include "verify/main_window_commands.h"

namespace {

class MainWindowCommandsTest : public HashRunTest {
 protected:
  MainWindowCommands commands{model, verifier};
};

TEST_F(MainWindowCommandsTest, FillFieldsTakesTheFirstArgumentAndTheClipboardButRunsNothing) {
  const struct {
    const char* what;
    std::optional<std::string> argument;
    std::string fileField;
  } cases[] = {
      {"a name", name, name},
      {"no argument", std::nullopt, ""},
      {"an empty argument", std::string(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // As a new window has them: nothing in FileField, the status as it was built.
    model.SetText(Field::FileField, "");
    model.SetStatusText("StatusBar1");
    clipboard->text = md5;
    commands.FillFields(c.argument);
    EXPECT_EQ(model.Text(Field::FileField), c.fileField);
    EXPECT_EQ(model.Text(Field::Clipfield), MD5);
    EXPECT_EQ(model.StatusText(), "");
    EXPECT_EQ(model.Text(Field::md5sum), "") << "a run started before the window was shown";
  }
}

// The first activation checks the file named on the command line; later
// ones, after the run has left its status, check nothing again.
TEST_F(MainWindowCommandsTest, OnlyTheFirstActivationRuns) {
  clipboard->text = md5;
  commands.FillFields(name);
  commands.RunOnFirstActivation();
  EXPECT_EQ(model.Text(Field::md5sum), MD5);

  dir.Write("download.iso", "another version");
  commands.RunOnFirstActivation();
  EXPECT_EQ(model.Text(Field::md5sum), MD5) << "a later activation ran again";

  MainWindowCommands nothingNamed(model, verifier);
  model.SetText(Field::FileField, "");
  model.SetStatusText("");
  model.SetText(Field::md5sum, "");
  model.SetText(Field::sha1, "");
  nothingNamed.RunOnFirstActivation();
  EXPECT_EQ(model.StatusText(), "") << "an empty FileField started a run";
}

// A name chosen in the open dialog or dropped replaces FileField; a cancel
// keeps it. Either way the run starts.
TEST_F(MainWindowCommandsTest, AChosenOrDroppedFileIsCheckedAndACancelChecksTheOldName) {
  const std::string other = dir.Write("other.bin", "other");
  clipboard->text = md5;
  commands.UseChosenFile(name);
  EXPECT_EQ(model.Text(Field::FileField), name);
  EXPECT_EQ(model.MatchStatusColor(), clGreen);

  model.SetText(Field::md5sum, "");
  commands.UseChosenFile(std::nullopt);
  EXPECT_EQ(model.Text(Field::FileField), name);
  EXPECT_EQ(model.Text(Field::md5sum), MD5) << "a cancel did not run again";

  commands.UseDroppedFiles({other, name});
  EXPECT_EQ(model.Text(Field::FileField), other);
  EXPECT_EQ(model.MatchStatusColor(), clRed);
}

TEST_F(MainWindowCommandsTest, ResetEmptiesTheFieldsAndAsksForAFile) {
  RunOnceWithMatch();
  clipboard->text = sha1;
  commands.ResetFields();
  EXPECT_EQ(model.Text(Field::FileField), "");
  EXPECT_EQ(model.Text(Field::Clipfield), SHA1) << "the reference is reloaded";
  ExpectCleared("Browse to a file");
}

// Each command asks the clipboard once: an owner that never answers holds
// a command for as long as the window gives it, once for each ask.
TEST_F(MainWindowCommandsTest, EachCommandAsksTheClipboardOnce) {
  clipboard->text = md5;
  const struct {
    const char* what;
    std::function<void()> command;
  } cases[] = {
      {"the window's creation", [&] { commands.FillFields(name); }},
      {"the first activation", [&] { commands.RunOnFirstActivation(); }},
      {"a file chosen", [&] { commands.UseChosenFile(name); }},
      {"a file dropped", [&] { commands.UseDroppedFiles({name}); }},
      {"Reset", [&] { commands.ResetFields(); }},
      {"File, Hash", [&] { verifier.CalcHashes(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = clipboard->asked;
    c.command();
    EXPECT_EQ(clipboard->asked - before, 1);
  }
}

// Asked to close during a run, the window may not close at once: the run
// stops, and once it has ended the window is told, once, to close.
TEST_F(MainWindowCommandsTest, CloseAskedDuringARunWaitsForTheRunToEnd) {
  EXPECT_TRUE(commands.MayClose()) << "no run: the window closes at once";
  EXPECT_FALSE(commands.TakePendingClose());

  const std::string large = dir.Write("large.iso", std::string(256 << 20, 'c'));
  ScriptedPump pump;
  std::optional<bool> mayCloseDuringRun, pendingDuringRun;
  pump.onTurn = [&](int) {
    if (!model.Progress().reading || mayCloseDuringRun) return;
    mayCloseDuringRun = commands.MayClose();
    pendingDuringRun = commands.TakePendingClose();
  };
  const Subscription lent = model.LendEventPump(pump);
  HashFile(large, md5);
  EXPECT_EQ(mayCloseDuringRun, false);
  EXPECT_EQ(pendingDuringRun, false) << "the run has not ended yet";
  ExpectStoppedDuringMd5();
  EXPECT_TRUE(commands.TakePendingClose());
  EXPECT_FALSE(commands.TakePendingClose()) << "told once";
}

}  // namespace
