// The hash run over the file named in the window, and the verdict that
// compares its digests with the reference taken from the clipboard. Reads and
// writes only the main window model.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "verify/clipboard_source.h"
#include "verify/event_pump.h"
#include "verify/verdict.h"
#include "window/main_window_model.h"

class FileDigesting;

class Verifier {
 public:
  // Subscribes ClipfieldChange to the model's Clipfield changes for the
  // verifier's lifetime. The model must outlive the verifier; the clipboard
  // is shared with the calls that ask it, which may outlive both.
  Verifier(MainWindowModel& model, std::shared_ptr<const ClipboardSource> clipboard);
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;

  // The hash run: clears the results, reloads the reference, checks the name
  // in FileField, digests the file (repainting the window as it goes: the
  // MD5 text first, then the SHA-1 text), and forms the verdict. Every
  // failure to open or read the file ends as a status text; the run leaves
  // a status text that is never empty. While it waits, the window's thread
  // turns the event pump lent to the verifier; the model's Progress says a
  // run is under way and how far it has come. A call while a run is under
  // way (from a handler the window let through) does nothing.
  void CalcHashes();

  // From the window's thread, while a run is under way (the window is
  // closing): ends the run at once, whatever it waits for; a call into the
  // system that has not returned is left behind. CalcHashes then returns
  // without showing more. Does nothing when no run is under way.
  void StopRun();

  // Puts the clipboard's text, cut at its first NUL and to ClipboardTextLimit
  // bytes of whole characters, into Clipfield; or "No text was in the
  // clipboard" when there is none, or when the clipboard's owner has not
  // handed it over within kClipboardPatience (the event loop turns
  // meanwhile). The text is not trimmed here. Writes nothing when the run
  // it belongs to is stopped meanwhile.
  void GetTextFromClipboard();

  // With a digest in md5sum and a reference in Clipfield: trims the reference
  // (written back), compares it with md5sum and then sha1, and sets the
  // verdict's caption, colour and status text. Otherwise changes nothing.
  void UpdateStatus();

  // The change handler of Clipfield.
  void ClipfieldChange();

  // The window's event loop, which a run keeps turning while it waits.
  // One window lends it, for as long as the Subscription lives; lending a
  // second while one is lent throws std::logic_error. Without a window,
  // waiting only sleeps.
  Subscription LendEventPump(EventPump& pump);

  // A paste into Clipfield: the clipboard's whole text, cut only at its
  // first NUL, asked as GetTextFromClipboard asks it, with the same
  // patience; the window meanwhile takes no input but closing, as during a
  // run, and closing ends the wait. Nothing when the clipboard holds no
  // text or its owner has not handed it over, when the wait was ended, and
  // while a run is under way.
  std::optional<std::string> TextToPaste();

 private:
  class RunUnderWay;
  enum class Awaited { Done, Stopped, OutOfPatience };

  std::optional<bool> IsAFile(const std::optional<std::string>& systemName);
  bool ShowDigestsOf(const std::string& systemName);
  // The clipboard's text, empty when there is none or its owner did not
  // hand it over within kClipboardPatience; nothing when the run it
  // belongs to was stopped meanwhile.
  std::optional<std::string> AskTheClipboard();
  // Turns the window's event loop, showing the progress of a reading under
  // way, until `done` holds, the run is stopped, or `patience` (if given)
  // runs out; says which came first.
  Awaited Await(const std::function<bool()>& done, std::optional<std::chrono::milliseconds> patience = {});
  void ShowProgress();

  EventPump& Pump() { return **pump_; }

  MainWindowModel& model_;
  const std::shared_ptr<const ClipboardSource> clipboard_;
  SleepingPump sleeping_;
  // Shared with the lender's Subscription, which may outlive the verifier.
  std::shared_ptr<EventPump*> pump_ = std::make_shared<EventPump*>(&sleeping_);
  Subscription clipfieldChange_;
  bool underWay_ = false;               // a run is under way
  FileDigesting* digesting_ = nullptr;  // its reading, once the file is open
  bool stopRequested_ = false;
};
