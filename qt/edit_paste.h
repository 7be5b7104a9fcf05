// A paste into an edit, by its keys (Ctrl+V, Shift+Insert) or its context
// menu, that takes its text from the window's own clipboard request in place
// of Qt's clipboard: Qt reads the clipboard on the window's thread, and an
// owner that never hands its text over would hold the window there.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

// From now on every paste into `edit` (an editable one) asks `text`, which
// gives the clipboard's text or nothing; what it gives takes the place of
// the selection, as Qt's own paste puts the clipboard's text there, and
// nothing leaves the edit as it was. The edit's context menu is Qt's own,
// item for item, but made here: Qt's asks the clipboard for its text, on
// the window's thread, before it shows, to decide whether Paste may be
// chosen; here Paste may always be chosen, and pastes nothing where there
// is nothing.
void PasteFrom(QLineEdit* edit, std::function<std::optional<std::string>()> text);
