// What the window's commands ask of the front end, which alone can do it
// with its toolkit: the open dialog, the About window, selecting an edit's
// text, bringing the window forward, and closing the window.
#pragma once

#include <optional>
#include <string>

#include "window/dialogs.h"
#include "window/main_window_model.h"

class MainWindowToolkit {
 public:
  virtual ~MainWindowToolkit() = default;
  // Shows the open dialog, modal to the window: the chosen file's name as
  // window text, or nothing when the user chose none.
  virtual std::optional<std::string> ChooseFile(const OpenDialog& dialog) = 0;
  // Shows the About window, modal to the main window, until it is closed.
  virtual void ShowAbout() = 0;
  // Selects all of the field's edit's text.
  virtual void SelectAll(Field field) = 0;
  // A minimised or maximised window back to its normal size and place (one
  // in the normal state as it is), shown, and in front of the others.
  virtual void RestoreAndBringForward() = 0;
  // Asks the window to close, as its close box does: the window then asks
  // MainWindowCommands::MayClose.
  virtual void Close() = 0;
};
