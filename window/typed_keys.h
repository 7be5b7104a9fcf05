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

// During a hash run the window takes no input but its closing keys: Escape
// alone, and Alt+X (the accelerator of File, Exit) with no other modifier.
constexpr bool ClosesTheWindowDuringARun(const KeyPress& key) {
  const bool escape = key.code == EscapeKey && !key.alt && !key.control && !key.shift;
  const bool altX = key.code == 'X' && key.alt && !key.control && !key.shift;
  return escape || altX;
}
