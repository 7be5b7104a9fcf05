// The Windows clipboard as the source of the reference digest.
#pragma once

#include "verify/clipboard_source.h"

class Win32Clipboard : public ClipboardSource {
 public:
  // Its Unicode text; where it holds only 8-bit text, that text converted
  // from the ANSI code page. The clipboard is opened by the thread that
  // asks, which an owner that renders its text only when asked
  // (WM_RENDERFORMAT) holds until it has: the clipboard stays open, to
  // this program and every other, for as long as such an owner hangs.
  std::string Text() const override;
};
