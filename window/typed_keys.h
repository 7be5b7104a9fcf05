// The keys the windows' key-press handlers (FormKeyPress) act on, as those
// handlers receive them: the character code the key types, whichever
// toolkit delivered it.
#pragma once

inline constexpr int EscapeKey = 27;
