// The X11 clipboard's text, asked of its owner on a connection of our own.
//
// Qt reads the clipboard on the window's thread only, and waits up to five
// seconds for each of the requests a read makes: an owner that lists its
// formats and never sends the text (a remote desktop's or a virtual
// machine's clipboard bridge whose far end has gone) would hold the window
// that long at every run. Asked on a connection of our own, the clipboard
// can be read on any thread, and given up at a deadline of our own.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class X11Clipboard {
 public:
  // The clipboard of X display `display`; nothing is asked of it yet.
  explicit X11Clipboard(std::string display);
  ~X11Clipboard();
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // The text that the clipboard's owner holds, as UTF-8: its formats asked
  // for first, then the text in the best of them (UTF-8, else Latin-1,
  // which is made UTF-8). Empty when the owner holds no text, or has not
  // handed it over by `deadline`; nothing at all when no one owns the
  // clipboard or the display cannot be reached. Only the owner's answers
  // are waited for with the deadline; the X server's own are waited for as
  // they come. May be called on any thread; one call at a time is made, the
  // others wait their turn until their deadline.
  //
  // An owner that has not answered is not asked again until it answers
  // after all or the clipboard changes hands: it gives no text at once.
  // Asked again and again, a silent owner would only gather requests it
  // never answers, and a compositor that stands between X programs and the
  // Wayland clipboard (weston's) has been seen to crash when such an owner
  // goes with two of them unanswered.
  std::optional<std::string> Text(std::chrono::steady_clock::time_point deadline);

 private:
  struct Connection;

  const std::string display_;
  std::timed_mutex mutex_;
  // Made at the first call, and again after the server has gone.
  std::unique_ptr<Connection> connection_;
};
