// What the main window's commands do, the same for every front end: what
// each menu item, key and button does to the window's working state, what
// a hash run lets through, and what the command line names. A front end
// adds only what its toolkit does (MainWindowToolkit): the dialogs, the
// selection, the drop, showing the window, closing it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "verify/main_window_toolkit.h"
#include "verify/verifier.h"
#include "window/main_menu.h"
#include "window/typed_keys.h"

// What a person does to the window, as far as a hash run is concerned.
enum class Input {
  Key,      // a key, typed or pressed with a modifier
  Pointer,  // a mouse button, the wheel, a touch or a pen
  Drop,     // something dragged onto the window
  Menu,     // the menu bar or the window's system menu
  Frame,    // the title bar moving the window, and its close box
};

class MainWindowCommands {
 public:
  // All three must outlive the commands.
  MainWindowCommands(MainWindowModel& model, Verifier& verifier, MainWindowToolkit& toolkit)
      : model_(model), verifier_(verifier), toolkit_(toolkit) {}

  // As the window is created, with the command line's arguments after the
  // program's name, as window text: the first names the file and goes into
  // FileField (none, or an empty one, leaves it empty; the rest are not
  // looked at); the clipboard's reference is loaded; the status text is
  // emptied. No run starts here.
  void FillFields(const std::vector<std::string>& arguments);

  // Each time the window becomes active: the window back to its normal
  // state and forward; then the hash run starts if a name stands in
  // FileField and no run has taken place yet (the status text, md5sum and
  // sha1 are all empty). A run leaves a status text behind, so a run starts
  // here at most once in the window's life.
  void ActivateForm();

  // A menu item chosen, or its shortcut pressed.
  void Carry(MenuCommand command);

  // Browse, and File, Open: the open dialog, starting in the current
  // folder; then UseChosenFile.
  void BrowseBtnClick();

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

  // A key pressed anywhere in the window, seen before the control with the
  // focus: Escape closes the window wherever the focus is, and during a run
  // the closing keys do (ClosesTheWindowDuringARun). True when the key is
  // used up, and no control may see it.
  bool FormKeyPress(const KeyPress& key);

  // A mouse button pressed in an edit: all its text is selected.
  void EditPressed(Field field);

  // A paste into an editable field, by its keys or its edit menu: the text
  // to put in place of the selection, taken from the clipboard as the hash
  // run takes it (Verifier::TextToPaste), or nothing to paste.
  std::optional<std::string> TextToPaste() { return verifier_.TextToPaste(); }

  // Whether the window drops this input instead of passing it on: during a
  // hash run all of it but the frame's (the run is never entered twice, and
  // nothing is kept for after it); a closing key has been carried out by
  // FormKeyPress by then.
  bool Drops(Input input) const;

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
  MainWindowToolkit& toolkit_;
  bool closePending_ = false;
};
