// The system clipboard as the source of the reference digest.
#pragma once

#include <memory>
#include <string>

#include "qt/x11_clipboard.h"
#include "verify/clipboard_source.h"

class QtClipboard : public ClipboardSource {
 public:
  // On the window's thread, once the application is made: which desktop's
  // clipboard this is.
  QtClipboard();
  std::string Text() const override;

 private:
  // The X display whose clipboard is asked on a connection of our own: the
  // desktop's on X11; on Wayland, the compositor's X server, which holds
  // the Wayland clipboard's text for X programs. None without one.
  std::unique_ptr<X11Clipboard> x11_;
  // Whether Qt's own clipboard is asked where that X server knows of no
  // owner (Wayland): there is none, or the compositor keeps the Wayland
  // clipboard from X programs.
  bool askQtToo_ = false;
};
