// The Windows clipboard as the source of the reference digest.
#pragma once

#include "verify/clipboard_source.h"

class Win32Clipboard : public ClipboardSource {
 public:
  // Its Unicode text; where it holds only 8-bit text, that text converted
  // from the ANSI code page.
  std::string Text() const override;
};
