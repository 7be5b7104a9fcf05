// The system clipboard as the source of the reference digest.
#pragma once

#include "verify/clipboard_source.h"

class QtClipboard : public ClipboardSource {
 public:
  std::string Text() const override;
};
