// The main window's controls as data, for every front end: their names,
// captions and places, which edits a person types in, the order the tab
// key takes, and how the verdict line looks. Each front end draws them with
// its toolkit's means from here, and decides none of it itself.
#pragma once

#include "window/box.h"
#include "window/main_window_layout.h"
#include "window/main_window_model.h"
#include "window/program_texts.h"
#include "window/window_frame.h"

// An edit in a captioned frame: each of the four text fields.
struct FramedEdit {
  Field field;
  const char* frameName;  // the frame's name among the window's controls
  const char* name;       // the edit's
  const char* caption;    // the frame's caption, which also names the edit to screen readers
  Box frame;              // in the client area
  Box place;              // in the frame's client area
  // A digest: shown, never typed, and left out of the tab order. What is
  // typed into every other edit goes into the model as it is typed.
  bool readOnly;
};

// From the top of the window down. An edit of an upper-case field
// (HoldsUpperCase) shows its text in capitals, what is typed too; a press
// of any mouse button in an edit selects all of its text, and a middle
// button pastes nothing.
inline constexpr FramedEdit kFramedEdits[] = {
    {Field::FileField, "GroupBox1", "FileField", FileFieldCaption, main_window_layout::kGroupBox1,
     main_window_layout::kFileField, false},
    {Field::md5sum, "GroupBox2", "md5sum", Md5sumCaption, main_window_layout::kGroupBox2, main_window_layout::kMd5sum,
     true},
    {Field::sha1, "GroupBox4", "sha1", Sha1Caption, main_window_layout::kGroupBox4, main_window_layout::kSha1, true},
    {Field::Clipfield, "GroupBox3", "Clipfield", ClipfieldCaption, main_window_layout::kGroupBox3,
     main_window_layout::kClipfield, false},
};

// The Browse button, in the first frame's client area, beside FileField.
struct FramedButton {
  const char* name;
  const char* caption;  // '&' marks the letter that presses it with Alt
  Box place;
};
inline constexpr FramedButton kBrowseBtn{"BrowseBtn", BrowseBtnCaption, main_window_layout::kBrowseBtn};

// What screen readers call the status bar and its progress bar where the
// toolkit names them after nothing of their own.
inline constexpr const char* kStatusBarName = "Status";
inline constexpr const char* kProgressName = "Progress";

// The usual title-bar buttons: the window may be minimised and maximised.
inline constexpr TitleBarButtons kMainWindowButtons{true, true};

// The tab key takes the focus round these, in this order; at the start the
// focus is on the first.
inline constexpr const char* kTabOrder[] = {"FileField", "BrowseBtn", "Clipfield"};

// Every control shows the platform's default font, the status bar's text
// too, but the verdict line, which has its own. (The window's own 12-pixel
// font reaches none of them.)
//
// The verdict line: its caption centred, in white, bold, with characters
// of main_window_layout::kVerdictFontPixels, on the verdict's colour; under
// clNone nothing of its own is painted.
inline constexpr TColor kVerdictTextColour = 0xFFFFFF;
