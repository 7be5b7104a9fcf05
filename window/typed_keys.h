// A key pressed, as the windows' commands take it from either toolkit.
#pragma once

// The key code the commands know Escape by.
inline constexpr int EscapeKey = 27;

// A key pressed, and the modifiers held with it. Its code is a key code,
// not a typed character: EscapeKey for Escape, the capital's code for a
// letter (with or without Shift), as both toolkits name those keys (Qt's
// key codes and Windows' virtual-key codes agree on them); every other key
// has its toolkit's own code, which no command acts on.
struct KeyPress {
  int code;
  bool alt = false, control = false, shift = false;
};
