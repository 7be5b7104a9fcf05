// The hash run over the file named in FileField.
#include <chrono>
#include <optional>
#include <string>

#include "digest/file_digest.h"
#include "digest/file_digest_run.h"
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
  RunUnderWay(Verifier& verifier, FileDigestRun& run) : verifier_(verifier) {
    verifier_.run_ = &run;
    verifier_.stopRequested_ = false;
    verifier_.ShowProgress();
  }
  ~RunUnderWay() {
    verifier_.run_ = nullptr;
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
  if (run_) return;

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

  if (name.empty()) {
    model_.SetStatusText("Browse to a file");
    return;
  }
  // Anything that exists and is not a directory passes: a device or a
  // socket is left for the open to refuse.
  if (!systemName || !NamesAnExistingFile(*systemName)) {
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

// The file is read once; its pieces go to both engines at once, on threads
// of their own. The window is shown what it always was, in the same order:
// the MD5 text, then "Generating SHA-1 hash...", then the SHA-1 text.
bool Verifier::ShowDigestsOf(const std::string& systemName) {
  EventPump& pump = model_.Pump();
  FileDigestRun run(systemName, FileReadPieceSize, [&pump] { pump.Wake(); });
  const RunUnderWay underWay(*this, run);

  if (!AwaitRun([&run] { return run.Md5Finished(); })) return false;
  model_.SetText(Field::md5sum, Md5ToHex(run.Md5()));
  model_.RepaintNow();
  model_.SetStatusText("Generating SHA-1 hash...");
  model_.RepaintNow();

  if (!AwaitRun([&run] { return run.Sha1Finished(); })) return false;
  model_.SetText(Field::sha1, Sha1ToHex(run.Sha1()));
  return true;
}

bool Verifier::AwaitRun(const std::function<bool()>& finished) {
  EventPump& pump = model_.Pump();
  while (!finished()) {
    ShowProgress();
    pump.HandleEventsFor(kProgressInterval);
  }
  ShowProgress();
  return !stopRequested_;
}

void Verifier::ShowProgress() {
  model_.SetProgress({true, run_->BytesDigested(), run_->Size()});
}

void Verifier::StopRun() {
  if (!run_) return;
  stopRequested_ = true;
  run_->Stop();
}
