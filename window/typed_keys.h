// The keys the windows' key-press handlers (FormKeyPress) act on, as those
// handlers receive them: the character code the key types, whichever
// toolkit delivered it.
#pragma once

inline constexpr int EscapeKey = 27;

// A key pressed, as every toolkit can tell it: the key's code (EscapeKey,
// or a letter's capital) and the modifiers held with it.
struct KeyPress {
  int code;
  bool alt = false, control = false, shift = false;
};
