// The main window's dialogs as data, for every front end: the open dialog
// and the box that reports a failure no handler caught.
#pragma once

#include <string>

#include "window/program_texts.h"

// The open dialog: for an existing file, with one filter, shown as "*.*",
// that lists every file, names without a dot too.
struct OpenDialog {
  const char* title = OpenDialogTitle;
  const char* filterShown = "*.*";
  // Where it starts: the process's current folder, as window text.
  std::string startFolder;
};

// The failure box: captioned with the program's name (ApplicationTitle),
// it shows the failure's text (UnknownErrorText where it carries none),
// then this, over the toolkit's standard OK button, the default, which
// goes on, and its Cancel button, which Escape presses too, which stops the
// program in order.
inline constexpr char kErrorBoxChoice[] = "Press OK to go on, or Cancel to stop the program.";
