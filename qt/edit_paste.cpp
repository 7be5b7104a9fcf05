#include "qt/edit_paste.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <utility>

#include "qt/event_hooks.h"
#include "qt/utf8_text.h"

namespace {

// The name Qt gives the Paste item of an edit's own context menu.
constexpr char kPasteAction[] = "edit-paste";

}  // namespace

void PasteFrom(QLineEdit* edit, std::function<std::optional<std::string>()> text) {
  const auto paste = [edit, text = std::move(text)] {
    if (const std::optional<std::string> pasted = text()) edit->insert(ToQString(*pasted));
  };
  OnEvent(edit, QEvent::KeyPress, [paste](QEvent* event) {
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
    paste();
    return true;
  });
  // The edit's own menu, its Paste item rewired.
  OnEvent(edit, QEvent::ContextMenu, [edit, paste](QEvent* event) {
    QMenu* menu = edit->createStandardContextMenu();
    if (QAction* item = menu->findChild<QAction*>(QString::fromLatin1(kPasteAction))) {
      QObject::disconnect(item, &QAction::triggered, edit, nullptr);
      QObject::connect(item, &QAction::triggered, edit, paste);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  });
}
