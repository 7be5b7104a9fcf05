// Whether the program that holds the X11 clipboard answers at all.
//
// Qt reads the clipboard synchronously and waits up to five seconds for each
// of the several requests a read makes; an owner that has hung would freeze
// the window for a quarter of a minute on every read. One request of our
// own, on a connection of our own, with a short deadline tells first.
#pragma once

#include <chrono>

// True when the owner answered within `deadline`, when nothing holds the
// clipboard, or when the display is not X11 (the probe then has no say).
bool ClipboardOwnerAnswers(std::chrono::milliseconds deadline);
