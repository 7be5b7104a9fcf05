// The main window's working state: the file name, the two digest texts, the
// reference taken from the clipboard, the verdict line and the status line.
// This model is their one owner. The hash run, the verdict and the window's
// commands read and write them here; each front end (qt/, win32/) only shows
// them and passes the user's edits in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "window/notifier.h"

// Colour numbers: red in the lowest byte, then green, then blue; a value with
// a higher byte set is a special value.
using TColor = std::uint32_t;
inline constexpr TColor clNone = 0x1FFFFFFF;  // transparent: no background painted
inline constexpr TColor clGreen = 0x008000;   // RGB (0, 128, 0): the MD5 verdict
inline constexpr TColor clTeal = 0x808000;    // RGB (0, 128, 128): the SHA-1 verdict
inline constexpr TColor clRed = 0x0000FF;     // RGB (255, 0, 0): no match

// The elements, each named after the control that shows it; Progress is the
// progress bar that shows itself only during a hash run.
enum class Element { FileField, md5sum, sha1, Clipfield, MatchStatus, StatusBar1, Progress };

// How far a hash run has come. A run is under way from its start, while it
// waits for the clipboard, the existence test and the open too; the file is
// being read once it is open, and only then does the progress bar show.
struct RunProgress {
  bool running = false;                // a run is under way
  bool reading = false;                // its file is open and being read
  std::uint64_t done = 0;              // bytes digested so far
  std::optional<std::uint64_t> total{};  // bytes the file holds, where it says (not a pipe)
  bool operator==(const RunProgress&) const = default;

  // How much of the file is digested, 0 to 100; nothing where the size is
  // not known (a pipe). An empty file is all digested.
  std::optional<int> Percent() const {
    if (!total) return std::nullopt;
    return *total == 0 ? 100 : static_cast<int>(std::min(done, *total) * 100 / *total);
  }
};

// The text fields among them.
enum class Field { FileField, md5sum, sha1, Clipfield };

// Whether a field holds, and so shows, the upper-case form of what is put
// in: every one but FileField, whose name keeps its letter case.
constexpr bool HoldsUpperCase(Field field) { return field != Field::FileField; }

// Every text is UTF-8 as the user sees it, except that a file name handed in
// from the system keeps its bytes until the user edits it.
//
// Rules that every write obeys:
// - A write that leaves an element as it is (the same text, or the same
//   colour) changes nothing and notifies nobody.
// - md5sum, sha1 and Clipfield hold the Unicode upper-case form of whatever is
//   put in; FileField keeps the letter case it is given.
// - A change of Clipfield calls the Clipfield change handler before the write
//   returns, with the upper-case text already in place. The handler may write
//   Clipfield again (it is then re-entered).
// - Every change is announced to the observers, so the windows can show it.
//
// Whoever wants to hear of changes, handle Clipfield's changes or paint the
// window subscribes, and is heard from until it drops its Subscription.
class MainWindowModel {
 public:
  const std::string& Text(Field field) const;
  void SetText(Field field, std::string_view text);

  const std::string& MatchStatusCaption() const { return caption_; }
  TColor MatchStatusColor() const { return colour_; }
  void SetMatchStatusCaption(std::string_view caption);
  void SetMatchStatusColor(TColor colour);

  // The status line's one text (its SimpleText).
  const std::string& StatusText() const { return status_; }
  void SetStatusText(std::string_view text);

  // During a hash run the window lets no input through to its commands but
  // closing, and while the file is read it shows how far the run has come.
  const RunProgress& Progress() const { return progress_; }
  void SetProgress(const RunProgress& progress);

  // Paints the window with what the elements hold now, before returning and
  // without handling any other event. The window fills in how; without a
  // window it does nothing.
  void RepaintNow() const { repaint_.Notify(); }

  // Clipfield's change handler: called after every change of Clipfield.
  Subscription OnClipfieldChange(std::function<void()> handler) {
    return clipfieldChange_.Subscribe(std::move(handler));
  }
  // Called after every change of an element, with the element.
  Subscription OnElementChanged(std::function<void(Element)> observer) {
    return elementChanged_.Subscribe(std::move(observer));
  }
  // How a window paints itself at once.
  Subscription OnRepaint(std::function<void()> repaint) { return repaint_.Subscribe(std::move(repaint)); }

 private:
  std::string texts_[4];
  std::string caption_;
  TColor colour_ = clNone;
  std::string status_;
  RunProgress progress_;
  Notifier<> clipfieldChange_;
  Notifier<Element> elementChanged_;
  Notifier<> repaint_;
};
