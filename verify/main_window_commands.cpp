#include "verify/main_window_commands.h"

#include <utility>

void MainWindowCommands::FillFields(const std::optional<std::string>& firstArgument) {
  if (firstArgument) model_.SetText(Field::FileField, *firstArgument);
  verifier_.GetTextFromClipboard();
  model_.SetStatusText("");
}

void MainWindowCommands::RunOnFirstActivation() {
  if (!model_.Text(Field::FileField).empty() && model_.StatusText().empty() &&
      model_.Text(Field::md5sum).empty() && model_.Text(Field::sha1).empty())
    verifier_.CalcHashes();
}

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

bool MainWindowCommands::MayClose() {
  if (!model_.Progress().running) return true;
  verifier_.StopRun();
  closePending_ = true;
  return false;
}

bool MainWindowCommands::TakePendingClose() {
  return !model_.Progress().running && std::exchange(closePending_, false);
}
