// The main window's menu bar: its menus, their items and the keys that carry
// the items out, from which every front end builds its own menu.
#pragma once

#include <span>
#include <string>

#include "window/typed_keys.h"

// What a menu item does; each front end binds these to its handlers.
enum class MenuCommand { Open, Hash, Reset, Exit, About };

// A key that carries out an item wherever the focus is in the main window:
// a capital letter with Ctrl or with Alt, or a function key alone.
struct Shortcut {
  enum Modifier { kNone, kControl, kAlt };
  Modifier modifier;
  char letter;          // 'A' to 'Z', or 0 for a function key
  int functionKey = 0;  // 1 to 12 when letter is 0
};

struct MenuItem {
  const char* name;  // the item's name among the window's controls
  const char* text;  // '&' marks the letter that chooses it in its menu
  Shortcut shortcut;
  MenuCommand command;
};

struct Menu {
  const char* name;
  const char* text;
  std::span<const MenuItem> items;
};

inline constexpr MenuItem kMenuExit{"MenuExit", "E&xit", {Shortcut::kAlt, 'X'}, MenuCommand::Exit};

inline constexpr MenuItem kFileMenuItems[] = {
    {"MenuOpen", "&Open", {Shortcut::kControl, 'O'}, MenuCommand::Open},
    {"MenuHash", "&Hash", {Shortcut::kControl, 'H'}, MenuCommand::Hash},
    {"MenuReset", "&Reset", {Shortcut::kControl, 'R'}, MenuCommand::Reset},
    kMenuExit,
};
inline constexpr MenuItem kHelpMenuItems[] = {
    {"MenuAbout", "&About", {Shortcut::kNone, 0, 1}, MenuCommand::About},
};

inline constexpr Menu kMainMenu[] = {
    {"MenuFile", "&File", kFileMenuItems},
    {"MenuHelp", "&Help", kHelpMenuItems},
};

// The shortcut as menus show it: "Ctrl+O", "Alt+X", "F1".
std::string ShortcutText(const Shortcut& shortcut);

// Whether the key pressed is the shortcut, with no other modifier held.
constexpr bool IsShortcut(const KeyPress& key, const Shortcut& shortcut) {
  if (shortcut.letter == 0) return false;  // a KeyPress names letters and Escape only
  return key.code == shortcut.letter && key.control == (shortcut.modifier == Shortcut::kControl) &&
         key.alt == (shortcut.modifier == Shortcut::kAlt) && !key.shift;
}

// During a hash run the window takes no input but its closing keys: Escape
// alone, and the shortcut of File, Exit.
constexpr bool ClosesTheWindowDuringARun(const KeyPress& key) {
  const bool escape = key.code == EscapeKey && !key.alt && !key.control && !key.shift;
  return escape || IsShortcut(key, kMenuExit.shortcut);
}
