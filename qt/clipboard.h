// The system clipboard as the source of the reference digest.
#pragma once

#include <optional>
#include <string>

#include "verify/clipboard_source.h"

class QtClipboard : public ClipboardSource {
 public:
  // On the window's thread, once the application is made: which desktop's
  // clipboard this is.
  QtClipboard();
  std::string Text() const override;

 private:
  // On X11, the display whose clipboard is asked on a connection of our
  // own; elsewhere (Wayland) Qt's clipboard is asked on the window's thread.
  std::optional<std::string> x11Display_;
};
