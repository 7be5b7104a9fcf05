// The clipboard reference and the match verdict.
#include <string>
#include <string_view>
#include <utility>

#include "verify/pending_call.h"
#include "verify/verifier.h"

namespace {

constexpr std::string_view kNoClipboardText = "No text was in the clipboard";

struct Verdict {
  std::string_view caption;
  TColor colour;
  std::string_view status;
};

constexpr Verdict kMd5Matches{"MD5 sum matches", clGreen, "Success"};
constexpr Verdict kSha1Matches{"SHA-1 hash matches", clTeal, "Success"};
constexpr Verdict kNoMatch{"No match", clRed, "File does not match either hash"};

// The first `limit` bytes of UTF-8 text, shortened further so that no
// character is cut in two.
std::string_view WholeCharacterPrefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  const auto isContinuation = [&](std::size_t i) {
    return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  };
  while (end > 0 && isContinuation(end)) --end;
  return text.substr(0, end);
}

// Removes every character of code 32 or below from both ends. In UTF-8 those
// are single bytes, and no byte of a longer character is that small.
std::string_view TrimControlsAndSpaces(std::string_view text) {
  const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

Verifier::Verifier(MainWindowModel& model, std::shared_ptr<const ClipboardSource> clipboard)
    : model_(model),
      clipboard_(std::move(clipboard)),
      clipfieldChange_(model_.OnClipfieldChange([this] { ClipfieldChange(); })) {}

void Verifier::GetTextFromClipboard() {
  // The owner is another program: one that lists its formats and never
  // sends the text holds no one but the call that asked it.
  PendingCall<std::string> asked([clipboard = clipboard_] { return clipboard->Text(); }, model_.Pump());
  std::string text;
  if (Await([&asked] { return asked.Answered(); }, kClipboardPatience)) {
    text = asked.Take();
  } else if (stopRequested_) {
    return;
  }
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  if (text.empty()) {
    model_.SetText(Field::Clipfield, kNoClipboardText);
    return;
  }
  model_.SetText(Field::Clipfield, WholeCharacterPrefix(text, ClipboardTextLimit));
}

void Verifier::UpdateStatus() {
  if (model_.Text(Field::md5sum).empty()) return;
  if (model_.Text(Field::Clipfield).empty()) return;

  // The write-back of a trimmed text re-enters here once through the change
  // handler; that call finds nothing left to trim and forms the same verdict.
  model_.SetText(Field::Clipfield, std::string(TrimControlsAndSpaces(model_.Text(Field::Clipfield))));

  const std::string& reference = model_.Text(Field::Clipfield);
  const std::string& sha1 = model_.Text(Field::sha1);
  const Verdict& verdict = reference == model_.Text(Field::md5sum)    ? kMd5Matches
                           : !sha1.empty() && reference == sha1 ? kSha1Matches
                                                                : kNoMatch;
  model_.SetMatchStatusCaption(verdict.caption);
  model_.SetMatchStatusColor(verdict.colour);
  model_.SetStatusText(verdict.status);
}

void Verifier::ClipfieldChange() { UpdateStatus(); }
