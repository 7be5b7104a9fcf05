// The hash run over the file named in FileField.
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "digest/file_digest.h"
#include "digest/file_digesting.h"
#include "verify/pending_call.h"
#include "verify/system_encoding.h"
#include "verify/system_file.h"
#include "verify/verifier.h"

namespace {

// How often the progress is brought up to date while a digest is computed.
constexpr std::chrono::milliseconds kProgressInterval(50);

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
  // Anything that exists and is not a directory passes: a device or a
  // socket is left for the open to refuse. A share that stopped answering
  // keeps the test waiting, on a thread of its own.
  bool isAFile = false;
  if (systemName) {
    PendingCall<bool> asked([systemName = *systemName] { return NamesAnExistingFile(systemName); }, model_.Pump());
    if (!Await([&asked] { return asked.Answered(); })) return;
    isAFile = asked.Take();
  }
  if (!isAFile) {
    model_.SetStatusText("That file doesn't exist");
    return;
  }

  try {
    model_.SetStatusText("Generating MD5 sum...");
    model_.RepaintNow();
    // Stopped: the window is closing, and nothing more is shown.
    if (!ShowDigestsOf(*systemName)) return;
    model_.SetStatusText("Done");
    UpdateStatus();
  } catch (...) {
    // Whatever went wrong while digesting, the user learns only that this
    // file could not be read; everything written before stays as it is.
    model_.SetStatusText("Error opening file: " + name);
  }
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
      [systemName] { return std::make_shared<ReadOnlyFile>(systemName); }, model_.Pump());
  if (!Await([&opening] { return opening.Answered(); })) return false;
  const HeldForTheRun held{opening.Take()};

  EventPump& pump = model_.Pump();
  FileDigesting digesting(held.file, FileReadPieceSize, [&pump] { pump.Wake(); });
  digesting_ = &digesting;
  // The progress bar goes with the reading; the hash run itself goes on to
  // its verdict.
  const struct Unread {
    Verifier& verifier;
    ~Unread() {
      verifier.digesting_ = nullptr;
      verifier.model_.SetProgress({.running = true});
    }
  } unread{*this};

  if (!Await([&digesting] { return digesting.Md5Finished(); })) return false;
  model_.SetText(Field::md5sum, Md5ToHex(digesting.Md5()));
  model_.RepaintNow();
  model_.SetStatusText("Generating SHA-1 hash...");
  model_.RepaintNow();

  if (!Await([&digesting] { return digesting.Sha1Finished(); })) return false;
  model_.SetText(Field::sha1, Sha1ToHex(digesting.Sha1()));
  return true;
}

bool Verifier::Await(const std::function<bool()>& done, std::optional<std::chrono::milliseconds> patience) {
  EventPump& pump = model_.Pump();
  const auto start = std::chrono::steady_clock::now();
  while (!stopRequested_ && !done()) {
    ShowProgress();
    std::chrono::milliseconds turn = kProgressInterval;
    if (patience) {
      const auto left = *patience - std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start);
      if (left.count() <= 0) return false;
      turn = std::min(turn, left);
    }
    pump.HandleEventsFor(turn);
  }
  ShowProgress();
  return !stopRequested_;
}

void Verifier::ShowProgress() {
  if (digesting_) model_.SetProgress({true, true, digesting_->BytesDigested(), digesting_->Size()});
}

void Verifier::StopRun() {
  if (!underWay_) return;
  stopRequested_ = true;
  if (digesting_) digesting_->Stop();
  model_.Pump().Wake();
}
