// The main menu's keys: the text a menu shows for each shortcut, and the
// keys that still close the window while a hash run takes no input (Escape
// alone and File, Exit's Alt+X alone), whichever toolkit saw them.
#include <gtest/gtest.h>

#include "window/main_menu.h"

namespace {

TEST(MainMenu, ShortcutsReadAsMenusShowThem) {
  const struct {
    Shortcut shortcut;
    const char* text;
  } cases[] = {
      {{Shortcut::kControl, 'O'}, "Ctrl+O"},
      {{Shortcut::kAlt, 'X'}, "Alt+X"},
      {{Shortcut::kNone, 0, 1}, "F1"},
      {{Shortcut::kNone, 0, 12}, "F12"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortcutText(c.shortcut), c.text);
}

TEST(MainMenu, OnlyEscapeAndAltXCloseTheWindowDuringARun) {
  const struct {
    const char* what;
    KeyPress key;
    bool closes;
  } cases[] = {
      {"Escape", {EscapeKey}, true},
      {"Alt+X", {'X', true}, true},
      {"X", {'X'}, false},
      {"Ctrl+X", {'X', false, true}, false},
      {"Alt+Y", {'Y', true}, false},
      {"Shift+Escape", {EscapeKey, false, false, true}, false},
      {"Ctrl+Escape", {EscapeKey, false, true}, false},
      {"Alt+Escape", {EscapeKey, true}, false},
      {"Ctrl+Alt+X", {'X', true, true}, false},
      {"Alt+Shift+X", {'X', true, false, true}, false},
      {"Enter", {13}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ClosesTheWindowDuringARun(c.key), c.closes) << c.what;
}

}  // namespace
