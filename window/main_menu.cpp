/*
 * Builds a shortcut's menu label: letter 0 selects the function key, so {kNone, 0, 1} gives "F1"
 * and {kAlt, 'X'} gives "Alt+X".
 */
#include "window/main_menu.h"

std::string ShortcutText(const Shortcut& shortcut) {
  if (shortcut.letter == 0) return "F" + std::to_string(shortcut.functionKey);
  const char* modifier = shortcut.modifier == Shortcut::kControl ? "Ctrl+"
                         : shortcut.modifier == Shortcut::kAlt   ? "Alt+"
                                                                 : "";
  return modifier + std::string(1, shortcut.letter);
}
