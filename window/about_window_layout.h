// Where the About window's controls lie, in pixels of its client area, for
// every front end. Its labels take the size of their texts: only their
// corners are fixed.
#pragma once

#include "window/box.h"

namespace about_window_layout {

// The client area: fixed, the window cannot be resized.
inline constexpr int kClientWidth = 358;
inline constexpr int kClientHeight = 101;

// A label's top left corner.
struct Corner {
  int left, top;
};

inline constexpr Box kImage1{8, 8, 32, 32};  // the program's icon, at its 32-pixel size
inline constexpr Corner kTitleLbl{48, 8};    // name and version, in bold
inline constexpr Corner kTextLbl{48, 32};    // maker and author
inline constexpr Corner kUrlLbl{48, 72};     // the project page, as a link
inline constexpr Box kButton1{272, 8, 75, 25};

}  // namespace about_window_layout
