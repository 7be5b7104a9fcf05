// A control's place: left and top in its parent's client area, width and
// height, in pixels.
#pragma once

struct Box {
  int left, top, width, height;
};
