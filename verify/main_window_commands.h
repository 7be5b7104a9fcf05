// What the main window's commands do to the window's working state, the same
// for every front end. A front end adds only what its toolkit does: the
// dialog, the drop, showing the window, closing it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "verify/verifier.h"

class MainWindowCommands {
 public:
  // Both must outlive the commands.
  MainWindowCommands(MainWindowModel& model, Verifier& verifier) : model_(model), verifier_(verifier) {}

  // As the window is created: the first command-line argument, as window
  // text, goes into FileField (none, or an empty one, leaves it empty); the
  // clipboard's reference is loaded; the status text is emptied. No run
  // starts here.
  void FillFields(const std::optional<std::string>& firstArgument);

  // Each time the window becomes active: the hash run starts if a name
  // stands in FileField and no run has taken place yet (the status text,
  // md5sum and sha1 are all empty). A run leaves a status text behind, so
  // this runs at most once in the window's life.
  void RunOnFirstActivation();

  // After the open dialog: the chosen file, if one was chosen, goes into
  // FileField; then the hash run starts, after a cancel too.
  void UseChosenFile(const std::optional<std::string>& chosen);

  // Files dropped on the window (at least one): the first goes into
  // FileField and the hash run starts.
  void UseDroppedFiles(const std::vector<std::string>& names);

  // File, Reset: empties FileField and both digests, reloads the
  // reference, takes the verdict away, and starts the hash run, which says
  // "Browse to a file".
  void ResetFields();

  // The window is asked to close: true when it may close now. During a hash
  // run it may not: the run is stopped, and the window closes once the run
  // has ended and the handler that ran it has returned.
  bool MayClose();

  // True, once, when the run that a close stopped has ended (the progress
  // shows no run any more): the window closes now.
  bool TakePendingClose();

 private:
  MainWindowModel& model_;
  Verifier& verifier_;
  bool closePending_ = false;
};
