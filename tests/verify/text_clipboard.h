// A clipboard source that holds whatever text a test puts in it, and counts
// how often it is asked. The verdict code sees the clipboard only as text;
// the Qt window's tests use the real clipboard.
#pragma once

#include <atomic>
#include <string>

#include "verify/clipboard_source.h"

class TextClipboard : public ClipboardSource {
 public:
  std::string text;
  mutable std::atomic<int> asked = 0;
  std::string Text() const override {
    ++asked;
    return text;
  }
};
