// How a window's frame looks and where the window first shows, for every
// front end: each asks its toolkit for these buttons and this place.
#pragma once

#include "window/box.h"

// The title bar's buttons beside its close box, which every window has
// with its system menu. A window's border is never dragged to another
// size; one that may be maximised fills the screen with its controls where
// they were, and comes back to its layout's size.
struct TitleBarButtons {
  bool minimize, maximize;
};

// Where a window `width` × `height` lies centred on `area`: both sizes are
// outer ones, frame and title bar included, where the toolkit knows them.
constexpr Box CentredOn(Box area, int width, int height) {
  return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width, height};
}
