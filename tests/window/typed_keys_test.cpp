// The keys that still close the window while a hash run takes no input:
// Escape alone and Alt+X alone, whichever toolkit saw them.
#include <gtest/gtest.h>

#include "window/typed_keys.h"

namespace {

TEST(TypedKeys, OnlyEscapeAndAltXCloseTheWindowDuringARun) {
  const struct {
    const char* what;
    KeyPress key;
    bool closes;
  } cases[] = {
      {"Escape", {EscapeKey}, true},
      {"Alt+X", {'X', true}, true},
      {"X", {'X'}, false},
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
