// The reference digest and the match verdict as plain functions of the
// texts: what the clipboard's text loads into Clipfield, how the reference
// is trimmed, and which verdict the three texts give.
#pragma once

#include <cstddef>
#include <string_view>

#include "window/main_window_model.h"

// The most bytes of clipboard text loaded as the reference: the length of a
// SHA-1 digest text.
inline constexpr std::size_t ClipboardTextLimit = 40;

// What Clipfield shows when the clipboard gives no text.
inline constexpr std::string_view kNoClipboardText = "No text was in the clipboard";

// What the clipboard's text (UTF-8, ended at its first NUL already) loads
// into Clipfield: its first ClipboardTextLimit bytes, fewer where the limit
// would cut a character in two; kNoClipboardText for no text. Not trimmed.
std::string_view ReferenceFromClipboard(std::string_view text);

// The reference without every character of code 32 or below at either end
// (space, tab, line ends, the other control characters); characters above
// 32, no-break space and all else outside ASCII, stay.
std::string_view TrimControlsAndSpaces(std::string_view text);

struct Verdict {
  std::string_view caption;
  TColor colour;
  std::string_view status;
  bool operator==(const Verdict&) const = default;
};

inline constexpr Verdict kMd5Matches{"MD5 sum matches", clGreen, "Success"};
inline constexpr Verdict kSha1Matches{"SHA-1 hash matches", clTeal, "Success"};
inline constexpr Verdict kNoMatch{"No match", clRed, "File does not match either hash"};

// The verdict of a trimmed reference against the digest texts as the window
// holds them, all three in capitals: the texts equal byte for byte, MD5's
// compared first; an empty SHA-1 text (a run that failed in it) never
// matches.
Verdict VerdictOf(std::string_view md5, std::string_view sha1, std::string_view reference);
