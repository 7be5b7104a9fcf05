// Where the reference digest comes from: the system clipboard, which the
// window provides.
#pragma once

#include <string>

class ClipboardSource {
 public:
  virtual ~ClipboardSource() = default;
  // The clipboard's plain text as UTF-8; empty when it holds no text (nothing,
  // only other formats, or it cannot be read). May hold NUL characters.
  virtual std::string Text() const = 0;
};
