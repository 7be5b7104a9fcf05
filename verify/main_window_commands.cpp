/*
 * Turns menu items, keys, drops and activation into changes of the model's fields and hash runs of
 * the verifier. The model's progress, which the verifier sets, tells whether a run is under way,
 * and so which input passes and whether the window may close. A close asked for during a run is
 * noted by MayClose and handed out later by TakePendingClose.
 */
#include "verify/main_window_commands.h"

#include <utility>

#include "verify/system_file.h"

void MainWindowCommands::FillFields(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) model_.SetText(Field::FileField, arguments.front());
  verifier_.GetTextFromClipboard();
  model_.SetStatusText("");
}

void MainWindowCommands::ActivateForm() {
  toolkit_.RestoreAndBringForward();
  if (!model_.Text(Field::FileField).empty() && model_.StatusText().empty() &&
      model_.Text(Field::md5sum).empty() && model_.Text(Field::sha1).empty())
    verifier_.CalcHashes();
}

void MainWindowCommands::Carry(MenuCommand command) {
  switch (command) {
    case MenuCommand::Open: BrowseBtnClick(); return;
    case MenuCommand::Hash: verifier_.CalcHashes(); return;
    case MenuCommand::Reset: ResetFields(); return;
    case MenuCommand::Exit: toolkit_.Close(); return;
    case MenuCommand::About: toolkit_.ShowAbout(); return;
  }
}

void MainWindowCommands::BrowseBtnClick() { UseChosenFile(toolkit_.ChooseFile({.startFolder = CurrentDirectory()})); }

void MainWindowCommands::UseChosenFile(const std::optional<std::string>& chosen) {
  if (chosen) model_.SetText(Field::FileField, *chosen);
  verifier_.CalcHashes();
}

void MainWindowCommands::UseDroppedFiles(const std::vector<std::string>& names) {
  model_.SetText(Field::FileField, names.front());
  verifier_.CalcHashes();
}

// The run clears the digests and the verdict and loads the reference again
// before it finds FileField empty: Reset leaves the rest to it.
void MainWindowCommands::ResetFields() {
  model_.SetText(Field::FileField, "");
  verifier_.CalcHashes();
}

bool MainWindowCommands::FormKeyPress(const KeyPress& key) {
  if (model_.Progress().running) {
    if (ClosesTheWindowDuringARun(key)) toolkit_.Close();
    return true;
  }
  // Only the code is compared: Shift+Escape closes an idle window, but is swallowed during a run.
  if (key.code != EscapeKey) return false;
  toolkit_.Close();
  return true;
}

void MainWindowCommands::EditPressed(Field field) { toolkit_.SelectAll(field); }

bool MainWindowCommands::Drops(Input input) const { return model_.Progress().running && input != Input::Frame; }

bool MainWindowCommands::MayClose() {
  if (!model_.Progress().running) return true;
  // This only requests the stop and wakes the pump; the run is still on the call stack beneath, so
  // closing has to wait.
  verifier_.StopRun();
  closePending_ = true;
  return false;
}

bool MainWindowCommands::TakePendingClose() {
  // The order matters: asked while the run still goes on, the exchange is skipped and the pending
  // close is kept.
  return !model_.Progress().running && std::exchange(closePending_, false);
}
