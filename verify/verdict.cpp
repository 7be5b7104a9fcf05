#include "verify/verdict.h"

std::string_view ReferenceFromClipboard(std::string_view text) {
  if (text.empty()) return kNoClipboardText;
  if (text.size() <= ClipboardTextLimit) return text;
  std::size_t end = ClipboardTextLimit;
  const auto isContinuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  while (end > 0 && isContinuation(end)) --end;
  return text.substr(0, end);
}

// In UTF-8 the characters trimmed are single bytes, and no byte of a longer
// character is that small.
std::string_view TrimControlsAndSpaces(std::string_view text) {
  const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

Verdict VerdictOf(std::string_view md5, std::string_view sha1, std::string_view reference) {
  if (reference == md5) return kMd5Matches;
  if (!sha1.empty() && reference == sha1) return kSha1Matches;
  return kNoMatch;
}
