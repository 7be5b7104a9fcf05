// A clipboard source that holds whatever text a test puts in it. The verdict
// code sees the clipboard only as text; the Qt window's tests use the real
// clipboard.
#pragma once

#include <string>

#include "verify/clipboard_source.h"

class TextClipboard : public ClipboardSource {
 public:
  std::string text;
  std::string Text() const override { return text; }
};
