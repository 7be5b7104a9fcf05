// What every front end's main window holds besides its controls: a close
// asked for during a run is carried out once, when the run has ended, by
// the front end's own way of closing later; a run that nobody asked to
// close during closes nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/verify/scripted_pump.h"
#include "tests/support/temp_dir.h"
#include "tests/verify/recording_toolkit.h"
#include "tests/verify/text_clipboard.h"
#include "verify/main_window_core.h"

namespace {

struct SilentView : MainWindowView {
  void ShowText(Field) override {}
  void ShowVerdict() override {}
  void ShowStatus() override {}
  void ShowProgress() override {}
};

TEST(MainWindowCore, ACloseAskedDuringARunIsCarriedOutOnceTheRunHasEnded) {
  TempDir dir;
  const std::string large = dir.Write("large.iso", std::string(64 << 20, 'c'));
  std::shared_ptr<TextClipboard> clipboard = std::make_shared<TextClipboard>();
  ScriptedPump pump;
  SilentView view;
  int closes = 0;
  RecordingToolkit toolkit;
  MainWindowCore core(clipboard, pump, view, toolkit, [] {}, [&closes] { ++closes; });
  bool mayCloseDuringRun = true;
  int closesDuringRun = -1;
  pump.onTurn = [&](int turn) {
    if (turn != 1) return;
    mayCloseDuringRun = core.Commands().MayClose();
    closesDuringRun = closes;
  };
  core.Model().SetText(Field::FileField, large);
  core.TheVerifier().CalcHashes();
  EXPECT_FALSE(mayCloseDuringRun);
  EXPECT_EQ(closesDuringRun, 0) << "closed before the run had ended";
  EXPECT_EQ(closes, 1);

  pump.onTurn = {};
  core.TheVerifier().CalcHashes();
  EXPECT_EQ(closes, 1) << "a run nobody asked to close during closed the window";
  EXPECT_FALSE(core.Model().Text(Field::sha1).empty()) << "the second run did not run to its end";
}

}  // namespace
