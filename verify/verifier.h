// The hash run over the file named in the window, and the verdict that
// compares its digests with the reference taken from the clipboard. Reads and
// writes only the main window model.
#pragma once

#include <cstddef>

#include "verify/clipboard_source.h"
#include "window/main_window_model.h"

// The most bytes of clipboard text loaded as the reference: the length of a
// SHA-1 digest text.
inline constexpr std::size_t ClipboardTextLimit = 40;

class Verifier {
 public:
  // Subscribes ClipfieldChange to the model's Clipfield changes for the
  // verifier's lifetime. Both references must outlive the verifier.
  Verifier(MainWindowModel& model, const ClipboardSource& clipboard);
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;

  // The hash run: clears the results, reloads the reference, checks the name
  // in FileField, digests the file with MD5 and then SHA-1 (repainting the
  // window as it goes), and forms the verdict. Every failure to open or read
  // the file ends as a status text; the run leaves a status text that is
  // never empty.
  void CalcHashes();

  // Puts the clipboard's text, cut at its first NUL and to ClipboardTextLimit
  // bytes of whole characters, into Clipfield; or "No text was in the
  // clipboard" when there is none. The text is not trimmed here.
  void GetTextFromClipboard();

  // With a digest in md5sum and a reference in Clipfield: trims the reference
  // (written back), compares it with md5sum and then sha1, and sets the
  // verdict's caption, colour and status text. Otherwise changes nothing.
  void UpdateStatus();

  // The change handler of Clipfield.
  void ClipfieldChange();

 private:
  MainWindowModel& model_;
  const ClipboardSource& clipboard_;
  Subscription clipfieldChange_;
};
