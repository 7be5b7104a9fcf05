// What the window tells screen readers beyond what the system guesses: the
// name of a control, and that a control's text is a live region, one that
// changes without the focus and is read out when it does.
//
// On Windows these are annotations kept by the accessibility layer
// (IAccPropServices), which MSAA and UI Automation clients read alike. A
// system without them (Wine has none) still names an edit after the static
// text before it, so the window puts one there too.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string_view>
#include <vector>

class ScreenReaderNotes {
 public:
  ScreenReaderNotes();
  ~ScreenReaderNotes();
  ScreenReaderNotes(const ScreenReaderNotes&) = delete;
  ScreenReaderNotes& operator=(const ScreenReaderNotes&) = delete;

  // The control's accessible name, whatever the system would take it from.
  void Name(HWND control, std::string_view name);

  // Screen readers read the control's text out, interrupting, each time
  // AnnounceChange is called.
  void MakeLiveRegion(HWND control);
  static void AnnounceChange(HWND control);

  // Takes every note back: called while the controls still exist, as the
  // window is destroyed.
  void Clear();

 private:
  IAccPropServices* services_ = nullptr;  // none where the system has no annotations
  std::vector<std::pair<HWND, GUID>> notes_;
};
