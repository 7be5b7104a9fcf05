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
#include "verify/system_file.h"

namespace {

class MainWindowCommandsTest : public HashRunTest {
 protected:
  MainWindowCommands commands{model, verifier, toolkit};
};

TEST_F(MainWindowCommandsTest, FillFieldsTakesTheFirstArgumentAndTheClipboardButRunsNothing) {
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string fileField;
  } cases[] = {
      {"a name", {name}, name},
      {"no argument", {}, ""},
      {"an empty argument", {""}, ""},
      {"two names: the first is the file", {name, dir.File("other")}, name},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // As a new window has them: nothing in FileField, the status as it was built.
    model.SetText(Field::FileField, "");
    model.SetStatusText("StatusBar1");
    clipboard->text = md5;
    commands.FillFields(c.arguments);
    EXPECT_EQ(model.Text(Field::FileField), c.fileField);
    EXPECT_EQ(model.Text(Field::Clipfield), MD5);
    EXPECT_EQ(model.StatusText(), "");
    EXPECT_EQ(model.Text(Field::md5sum), "") << "a run started before the window was shown";
  }
}

// The first activation checks the file named on the command line; later
// ones, after the run has left its status, check nothing again. Each
// brings the window forward.
TEST_F(MainWindowCommandsTest, OnlyTheFirstActivationRuns) {
  clipboard->text = md5;
  commands.FillFields({name});
  commands.ActivateForm();
  EXPECT_EQ(model.Text(Field::md5sum), MD5);

  dir.Write("download.iso", "another version");
  commands.ActivateForm();
  EXPECT_EQ(model.Text(Field::md5sum), MD5) << "a later activation ran again";
  EXPECT_EQ(toolkit.asked, (std::vector<std::string>{"forward", "forward"}));

  MainWindowCommands nothingNamed(model, verifier, toolkit);
  model.SetText(Field::FileField, "");
  model.SetStatusText("");
  model.SetText(Field::md5sum, "");
  model.SetText(Field::sha1, "");
  nothingNamed.ActivateForm();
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
      {"the window's creation", [&] { commands.FillFields({name}); }},
      {"the first activation", [&] { commands.ActivateForm(); }},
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

// Each menu item, as both front ends carry it out: what the commands ask of
// the toolkit, and what the window holds after it.
TEST_F(MainWindowCommandsTest, EachMenuCommandDoesWhatItSays) {
  const std::string other = dir.Write("other.bin", "other");
  clipboard->text = md5;
  struct Case {
    MenuCommand command;
    std::vector<std::string> asked;
    std::string fileField, status;
  };
  const Case cases[] = {
      {MenuCommand::Open, {"open dialog"}, name, "Success"},  // the dialog answers with the file
      {MenuCommand::Hash, {}, name, "Success"},
      {MenuCommand::Reset, {}, "", "Browse to a file"},
      {MenuCommand::Exit, {"close"}, other, "untouched"},
      {MenuCommand::About, {"About"}, other, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    model.SetText(Field::FileField, c.command == MenuCommand::Hash ? name : other);
    model.SetStatusText("untouched");
    toolkit.asked.clear();
    toolkit.nextChosen = name;
    commands.Carry(c.command);
    EXPECT_EQ(toolkit.asked, c.asked);
    EXPECT_EQ(model.Text(Field::FileField), c.fileField);
    EXPECT_EQ(model.StatusText(), c.status);
  }
}

// The open dialog as both front ends show it: its own title, its one
// filter, and the current folder to start in; a cancel checks the old name.
TEST_F(MainWindowCommandsTest, TheOpenDialogStartsInTheCurrentFolder) {
  model.SetText(Field::FileField, name);
  toolkit.nextChosen.reset();
  commands.BrowseBtnClick();
  ASSERT_TRUE(toolkit.dialogShown.has_value());
  EXPECT_STREQ(toolkit.dialogShown->title, "Open existing file");
  EXPECT_STREQ(toolkit.dialogShown->filterShown, "*.*");
  EXPECT_EQ(toolkit.dialogShown->startFolder, CurrentDirectory());
  EXPECT_EQ(model.Text(Field::FileField), name);
  EXPECT_EQ(model.Text(Field::md5sum), MD5) << "a cancel checks the name that stood in the field";
}

// Keys pressed anywhere in the window, before the control with the focus:
// Escape closes it at any time; during a run every key is used up, and
// only Escape alone and Alt+X close the window.
TEST_F(MainWindowCommandsTest, KeysThatCloseTheWindowAndKeysARunUsesUp) {
  struct Case {
    const char* what;
    KeyPress key;
    bool duringARun, usedUp, closes;
  };
  const Case cases[] = {
      {"Escape", {EscapeKey}, false, true, true},
      {"Shift+Escape", {EscapeKey, false, false, true}, false, true, true},
      {"a letter", {'A'}, false, false, false},
      {"Alt+X, whose menu item closes", {'X', true}, false, false, false},
      {"Escape during a run", {EscapeKey}, true, true, true},
      {"Alt+X during a run", {'X', true}, true, true, true},
      {"Ctrl+Escape during a run", {EscapeKey, false, true}, true, true, false},
      {"Ctrl+X during a run", {'X', false, true}, true, true, false},
      {"Ctrl+H during a run", {'H', false, true}, true, true, false},
      {"a letter during a run", {'A'}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.SetProgress({.running = c.duringARun});
    toolkit.asked.clear();
    EXPECT_EQ(commands.FormKeyPress(c.key), c.usedUp);
    EXPECT_EQ(toolkit.asked, c.closes ? std::vector<std::string>{"close"} : std::vector<std::string>{});
  }
  model.SetProgress({});
}

// What the window drops: nothing between runs; during a run everything but
// what its frame does (being moved, its close box).
TEST_F(MainWindowCommandsTest, ARunDropsAllInputButTheFrames) {
  for (const Input input : {Input::Key, Input::Pointer, Input::Drop, Input::Menu, Input::Frame}) {
    SCOPED_TRACE(static_cast<int>(input));
    EXPECT_FALSE(commands.Drops(input));
    model.SetProgress({.running = true});
    EXPECT_EQ(commands.Drops(input), input != Input::Frame);
    model.SetProgress({});
  }
}

TEST_F(MainWindowCommandsTest, APressInAnEditSelectsAllOfIt) {
  commands.EditPressed(Field::sha1);
  EXPECT_EQ(toolkit.asked, std::vector<std::string>{"select " + std::to_string(static_cast<int>(Field::sha1))});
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
  const Subscription lent = verifier.LendEventPump(pump);
  HashFile(large, md5);
  EXPECT_EQ(mayCloseDuringRun, false);
  EXPECT_EQ(pendingDuringRun, false) << "the run has not ended yet";
  ExpectStoppedDuringMd5();
  EXPECT_TRUE(commands.TakePendingClose());
  EXPECT_FALSE(commands.TakePendingClose()) << "told once";
}

}  // namespace
