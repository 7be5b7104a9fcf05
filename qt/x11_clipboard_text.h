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
#include <string>

// The text that the owner of the clipboard of X display `display` holds, as
// UTF-8: its formats asked for first, then the text in the best of them
// (UTF-8, else Latin-1, which is made UTF-8). Empty when nothing holds the
// clipboard, when it holds no text, when the display cannot be reached, and
// when the owner has not handed the text over by `deadline`. Only the
// owner's answers are waited for with the deadline; the X server's own are
// waited for as they come.
std::string X11ClipboardText(const std::string& display, std::chrono::steady_clock::time_point deadline);
