// The verifier: the hash run over the file named in FileField, the
// clipboard's text it loads, and the verdict it forms; everything that
// waits on another party.
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "digest/file_digest.h"
#include "digest/file_digesting.h"
#include "verify/pending_call.h"
#include "verify/system_encoding.h"
#include "verify/system_file.h"
#include "verify/verdict.h"
#include "verify/verifier.h"

namespace {

// How often the progress is brought up to date while a digest is computed.
constexpr std::chrono::milliseconds kProgressInterval(50);
// How long an answer is looked for before the window's loop turns.
constexpr std::chrono::microseconds kAtOnce(100);
// How long the name's lookup may take before the status line says that the
// check waits for it: a disk answers at once, a share that stopped
// answering never does, and the status line must not go on showing what
// the last check found.
constexpr std::chrono::milliseconds kLookupPatience(100);

constexpr std::string_view kLookingForTheFile = "Looking for the file...";
// A check refused at once: kMostCallsLeftBehind calls to the file system
// still wait for it.
constexpr std::string_view kFileSystemNotAnswering = "A disk or share stopped answering; no check until it answers";

// A check refused at once because the system would start no more threads.
std::string NoWorkerText(const std::system_error& failure) {
  return std::string("No thread could be started for the check: ") + failure.what();
}

}  // namespace

// Marks a run as under way, in the verifier and in the window, for as long
// as it lives.
class Verifier::RunUnderWay {
 public:
  explicit RunUnderWay(Verifier& verifier) : verifier_(verifier) {
    verifier_.underWay_ = true;
    verifier_.stopRequested_ = false;
    verifier_.model_.SetProgress({.running = true});
  }
  ~RunUnderWay() {
    verifier_.underWay_ = false;
    verifier_.stopRequested_ = false;
    verifier_.model_.SetProgress({});
  }
  RunUnderWay(const RunUnderWay&) = delete;
  RunUnderWay& operator=(const RunUnderWay&) = delete;

 private:
  Verifier& verifier_;
};

Verifier::Verifier(MainWindowModel& model, std::shared_ptr<const ClipboardSource> clipboard)
    : model_(model),
      clipboard_(std::move(clipboard)),
      clipfieldChange_(model_.OnClipfieldChange([this] { ClipfieldChange(); })) {}

Subscription Verifier::LendEventPump(EventPump& pump) {
  if (*pump_ != &sleeping_) throw std::logic_error("a window has lent its event loop already");
  *pump_ = &pump;
  return Subscription([lent = std::weak_ptr<EventPump*>(pump_), sleeping = &sleeping_] {
    if (const auto slot = lent.lock()) *slot = sleeping;
  });
}

void Verifier::CalcHashes() {
  // The window's events are handled while a run waits, but nothing it lets
  // through starts another.
  if (underWay_) return;
  const RunUnderWay underWay(*this);

  // The name is used exactly as the field holds it, spaces and all.
  const std::string name = model_.Text(Field::FileField);
  const std::optional<std::string> systemName = ToSystemEncoding(name);

  model_.SetText(Field::md5sum, "");
  model_.SetText(Field::sha1, "");
  model_.SetMatchStatusCaption("");
  model_.SetMatchStatusColor(clNone);

  // Replaces whatever was typed into Clipfield; with md5sum empty the change
  // handler leaves the verdict alone.
  GetTextFromClipboard();
  if (stopRequested_) return;

  if (name.empty()) {
    model_.SetStatusText("Browse to a file");
    return;
  }
  try {
    const std::optional<bool> isAFile = IsAFile(systemName);
    if (!isAFile) return;  // stopped
    if (!*isAFile) {
      model_.SetStatusText("That file doesn't exist");
      return;
    }
  } catch (const PartyNotAnswering&) {
    model_.SetStatusText(kFileSystemNotAnswering);
    return;
  } catch (const std::system_error& failure) {
    model_.SetStatusText(NoWorkerText(failure));
    return;
  }

  try {
    model_.SetStatusText("Generating MD5 sum...");
    model_.RepaintNow();
    // Stopped: the window is closing, and nothing more is shown.
    if (!ShowDigestsOf(*systemName)) return;
    model_.SetStatusText("Done");
    UpdateStatus();
  } catch (const PartyNotAnswering&) {
    model_.SetStatusText(kFileSystemNotAnswering);
  } catch (...) {
    // Whatever went wrong while digesting, the user learns only that this
    // file could not be read; everything written before stays as it is.
    model_.SetStatusText("Error opening file: " + name);
  }
}

// Anything that exists and is not a directory passes: a device or a socket
// is left for the open to refuse. A share that stopped answering keeps the
// test waiting, on a worker, and the status line says so.
std::optional<bool> Verifier::IsAFile(const std::optional<std::string>& systemName) {
  if (!systemName) return false;
  PendingCall<bool> asked([systemName = *systemName] { return NamesAnExistingFile(systemName); },
                          Party::FileSystem, Pump());
  const auto answered = [&asked] { return asked.Answered(); };
  Awaited awaited = Await(answered, kLookupPatience);
  if (awaited == Awaited::OutOfPatience) {
    model_.SetStatusText(kLookingForTheFile);
    awaited = Await(answered);
  }
  if (awaited == Awaited::Stopped) return std::nullopt;
  return asked.Take();
}


namespace {

// The open file, held by the hash run until its reading has let go of it;
// then let go on a thread of its own, since closing a file on a share
// waits for the share as its open does. A read still under way holds it on
// and closes it where it returns.
struct HeldForTheRun {
  std::shared_ptr<ReadOnlyFile> file;
  ~HeldForTheRun() { ReleaseElsewhere(std::move(file)); }
};

}  // namespace

// The file is opened, then read once; its pieces go to both engines at
// once, on threads of their own. The window is shown what it always was, in
// the same order: the MD5 text, then "Generating SHA-1 hash...", then the
// SHA-1 text.
bool Verifier::ShowDigestsOf(const std::string& systemName) {
  PendingCall<std::shared_ptr<ReadOnlyFile>> opening(
      [systemName] { return std::make_shared<ReadOnlyFile>(systemName); }, Party::FileSystem, Pump());
  if (Await([&opening] { return opening.Answered(); }) == Awaited::Stopped) return false;
  const HeldForTheRun held{opening.Take()};

  EventPump& pump = Pump();
  FileDigesting digesting(held.file, FileReadPieceSize, [&pump] { pump.Wake(); });
  digesting_ = &digesting;
  // The progress bar goes with the reading; the hash run itself goes on to
  // its verdict.
  const struct ProgressEndsWithTheReading {
    Verifier& verifier;
    ~ProgressEndsWithTheReading() {
      verifier.digesting_ = nullptr;
      verifier.model_.SetProgress({.running = true});
    }
  } progressEnds{*this};

  if (Await([&digesting] { return digesting.Md5Finished(); }) == Awaited::Stopped) return false;
  model_.SetText(Field::md5sum, Md5ToHex(digesting.Md5()));
  model_.RepaintNow();
  model_.SetStatusText("Generating SHA-1 hash...");
  model_.RepaintNow();

  if (Await([&digesting] { return digesting.Sha1Finished(); }) == Awaited::Stopped) return false;
  model_.SetText(Field::sha1, Sha1ToHex(digesting.Sha1()));
  return true;
}

Verifier::Awaited Verifier::Await(const std::function<bool()>& done,
                                  std::optional<std::chrono::milliseconds> patience) {
  EventPump& pump = Pump();
  const auto start = std::chrono::steady_clock::now();
  // A call to a disk answers within microseconds, before a turn of the
  // window's loop could even be slept and woken from.
  while (!done() && std::chrono::steady_clock::now() - start < kAtOnce) std::this_thread::yield();
  while (!stopRequested_ && !done()) {
    ShowProgress();
    std::chrono::milliseconds turn = kProgressInterval;
    if (patience) {
      const auto left = *patience - std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start);
      if (left.count() <= 0) return Awaited::OutOfPatience;
      turn = std::min(turn, left);
    }
    pump.HandleEventsFor(turn);
  }
  ShowProgress();
  return stopRequested_ ? Awaited::Stopped : Awaited::Done;
}

void Verifier::ShowProgress() {
  if (digesting_) model_.SetProgress({true, true, digesting_->BytesDigested(), digesting_->Size()});
}

void Verifier::StopRun() {
  if (!underWay_) return;
  stopRequested_ = true;
  if (digesting_) digesting_->Stop();
  Pump().Wake();
}

// The owner is another program: one that lists its formats and never sends
// the text holds no one but the call that asked it.
std::optional<std::string> Verifier::AskTheClipboard() {
  std::string text;
  try {
    PendingCall<std::string> asked([clipboard = clipboard_] { return clipboard->Text(); }, Party::Clipboard,
                                   Pump());
    switch (Await([&asked] { return asked.Answered(); }, kClipboardPatience)) {
      case Awaited::Done: text = asked.Take(); break;
      case Awaited::Stopped: return std::nullopt;
      case Awaited::OutOfPatience: break;
    }
  } catch (const PartyNotAnswering&) {
    // Owners that never answered hold calls enough: no text, at once.
  } catch (const std::system_error&) {
    // No worker to ask it on: as a clipboard that cannot be opened.
  }
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

void Verifier::GetTextFromClipboard() {
  if (const std::optional<std::string> text = AskTheClipboard()) model_.SetText(Field::Clipfield, ReferenceFromClipboard(*text));
}

std::optional<std::string> Verifier::TextToPaste() {
  if (underWay_) return std::nullopt;
  const RunUnderWay underWay(*this);
  std::optional<std::string> text = AskTheClipboard();
  if (text && text->empty()) return std::nullopt;
  return text;
}

void Verifier::UpdateStatus() {
  if (model_.Text(Field::md5sum).empty()) return;
  if (model_.Text(Field::Clipfield).empty()) return;

  // The write-back of a trimmed text re-enters here once through the change
  // handler; that call finds nothing left to trim and forms the same verdict.
  model_.SetText(Field::Clipfield, std::string(TrimControlsAndSpaces(model_.Text(Field::Clipfield))));

  const Verdict verdict = VerdictOf(model_.Text(Field::md5sum), model_.Text(Field::sha1), model_.Text(Field::Clipfield));
  model_.SetMatchStatusCaption(verdict.caption);
  model_.SetMatchStatusColor(verdict.colour);
  model_.SetStatusText(verdict.status);
}

void Verifier::ClipfieldChange() { UpdateStatus(); }
