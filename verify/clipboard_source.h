// Where the reference digest comes from: the system clipboard, which the
// window provides.
#pragma once

#include <chrono>
#include <string>

// How long the clipboard's owner is given to hand over its text: one that
// lists its formats and never sends the text, or answers nothing at all,
// counts as a clipboard without text after this.
inline constexpr std::chrono::milliseconds kClipboardPatience{1000};

class ClipboardSource {
 public:
  virtual ~ClipboardSource() = default;
  // The clipboard's plain text as UTF-8; empty when it holds no text (nothing,
  // only other formats, or it cannot be read). May hold NUL characters.
  //
  // Asked on a thread of the verifier's own, never the window's, since the
  // clipboard's owner is another program that may never answer: the
  // verifier gives up after kClipboardPatience and leaves the call to end
  // on its own, holding the source (it is shared for that). Any number of
  // calls may be under way at once.
  virtual std::string Text() const = 0;
};
