// Stands in for a front end's toolkit: notes what the window's commands ask
// of it, and answers the open dialog as the test says, so that no test
// waits on a modal dialog.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "verify/main_window_toolkit.h"

struct RecordingToolkit : MainWindowToolkit {
  std::optional<std::string> nextChosen;  // the open dialog's answer
  std::optional<OpenDialog> dialogShown;
  // "open dialog", "About", "select <field>", "forward", "close"
  std::vector<std::string> asked;

  std::optional<std::string> ChooseFile(const OpenDialog& dialog) override {
    dialogShown = dialog;
    asked.push_back("open dialog");
    return nextChosen;
  }
  void ShowAbout() override { asked.push_back("About"); }
  void SelectAll(Field field) override { asked.push_back("select " + std::to_string(static_cast<int>(field))); }
  void RestoreAndBringForward() override { asked.push_back("forward"); }
  void Close() override { asked.push_back("close"); }
};
