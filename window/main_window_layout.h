// Where the main window's controls lie and how large they are, in pixels,
// for every front end: each places its toolkit's controls from here, so
// that both programs lay the window out alike. The frames lie in the
// client area below the menu bar; each control inside a frame lies in the
// frame's client area, which starts kFrameClientLeft, kFrameClientTop
// inside the frame.
#pragma once

#include "window/box.h"

namespace main_window_layout {

// The client area below the menu bar, at the window's own size; maximised,
// the window keeps its controls at these places.
inline constexpr int kClientWidth = 479;
inline constexpr int kClientHeight = 294;

// The status bar lies lowest, across the client area; during a hash run its
// progress bar stands at its right end.
inline constexpr int kStatusBarHeight = 23;
inline constexpr int kProgressWidth = 160;
// What lies above the status bar: the frames, and the verdict line on it.
inline constexpr int kHeightAboveStatusBar = kClientHeight - kStatusBarHeight;

// Where a frame's client area starts inside the frame: below its border and
// its caption.
inline constexpr int kFrameClientLeft = 2, kFrameClientTop = 16;

// The frames, in the client area.
inline constexpr Box kGroupBox1{8, 8, 465, 48};    // "Filename"
inline constexpr Box kGroupBox2{8, 63, 465, 49};   // "MD5 Sum"
inline constexpr Box kGroupBox4{8, 119, 465, 49};  // "SHA-1"
inline constexpr Box kGroupBox3{8, 175, 465, 49};  // "Clipboard"

// The controls, each in its frame's client area.
inline constexpr Box kFileField{6, 1, 366, 23};    // in GroupBox1
inline constexpr Box kBrowseBtn{380, 0, 75, 23};   // in GroupBox1
inline constexpr Box kMd5sum{6, 0, 450, 23};       // in GroupBox2
inline constexpr Box kSha1{6, 0, 450, 23};         // in GroupBox4
inline constexpr Box kClipfield{5, 1, 450, 23};    // in GroupBox3

// A control's place in its frame, as the frame itself counts it (from its
// outer corner).
constexpr Box InFrame(Box place) {
  return {kFrameClientLeft + place.left, kFrameClientTop + place.top, place.width, place.height};
}

// A control's place in the client area, given its frame's.
constexpr Box InClientArea(Box frame, Box place) {
  const Box inFrame = InFrame(place);
  return {frame.left + inFrame.left, frame.top + inFrame.top, inFrame.width, inFrame.height};
}

// The verdict line's font: the system's face, bold, with characters of this
// many pixels.
inline constexpr int kVerdictFontPixels = 19;

// The verdict line spans the client area and lies on the status bar; it is
// as high as its text: one pixel while it is empty, else a line of its font
// and one pixel more.
constexpr int VerdictLineHeight(bool empty, int lineHeight) { return empty ? 1 : lineHeight + 1; }

}  // namespace main_window_layout
