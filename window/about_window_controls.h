// The About window's controls as data, for every front end: its labels,
// their texts, corners and looks, and what its link and keys do. Each front
// end draws them with its toolkit's means from here.
#pragma once

#include <string>

#include "window/about_window_layout.h"
#include "window/program_texts.h"
#include "window/typed_keys.h"
#include "window/window_frame.h"

// How a label is drawn: in the window's font, bold, or as a link
// (underlined, in the system's colour for links, with the hand pointer).
enum class LabelLook { Plain, Bold, Link };

struct AboutLabel {
  const char* name;
  std::string (*text)();
  about_window_layout::Corner corner;
  LabelLook look;
};

// In the window's order; each takes the size of its text.
inline const AboutLabel kAboutLabels[] = {
    {"UrlLbl", ProjectPageAddress, about_window_layout::kUrlLbl, LabelLook::Link},
    {"TitleLbl", AboutTitleText, about_window_layout::kTitleLbl, LabelLook::Bold},
    {"TextLbl", MakerText, about_window_layout::kTextLbl, LabelLook::Plain},
};

// A dialog's frame: the close box alone.
inline constexpr TitleBarButtons kAboutWindowButtons{false, false};

// The link opens the address it shows, through the system, as a link does:
// on a left click pressed and released on it. Other buttons, and a press
// that leaves it before its release, open nothing; the window stays open.
constexpr bool OpensTheLink(bool leftButton, bool pressedOnIt, bool releasedOnIt) {
  return leftButton && pressedOnIt && releasedOnIt;
}

// The Close button, the only control that takes the focus: it has it from
// the start, and is the window's default button, which Enter presses.
struct AboutButton {
  const char* name;
  const char* caption;
  bool isDefault;
};
inline constexpr AboutButton kAboutClose{"Button1", AboutCloseCaption, true};

// Escape, the Close button (with a click, Enter or Space) and the close box
// close the window.
constexpr bool ClosesTheAboutWindow(const KeyPress& key) { return key.code == EscapeKey; }
