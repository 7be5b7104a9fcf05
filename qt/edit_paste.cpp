/*
 * Gives a line edit's two ways of pasting one shared closure, which calls the supplied text
 * function and inserts the result. PasteFrom hooks key presses and context menu requests on the
 * edit: the key runs the closure at once, the menu from EditMenu through a queued connection. The
 * other menu items go straight to the edit's own slots.
 */
#include "qt/edit_paste.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

#include <utility>

#include "qt/event_hooks.h"
#include "qt/utf8_text.h"

namespace {

// An item of the edit's menu, in Qt's words for it and with its shortcut's
// text, as Qt's own menu shows it.
QAction* AddItem(QMenu* menu, const char* text, QKeySequence::StandardKey shortcut, bool enabled) {
  QString shown = QLineEdit::tr(text);
  // QMenu shows what follows a tab in its shortcut column. This is text only: no shortcut is
  // registered on the action, so the keys stay with the edit.
  if (shortcut != QKeySequence::UnknownKey)
    shown += QLatin1Char('\t') + QKeySequence(shortcut).toString(QKeySequence::NativeText);
  QAction* item = menu->addAction(shown);
  item->setEnabled(enabled);
  return item;
}

QMenu* EditMenu(QLineEdit* edit, const std::function<void()>& paste) {
  auto* menu = new QMenu(edit);
  const bool selected = edit->hasSelectedText();
  QObject::connect(AddItem(menu, "&Undo", QKeySequence::Undo, edit->isUndoAvailable()), &QAction::triggered, edit,
                   &QLineEdit::undo);
  QObject::connect(AddItem(menu, "&Redo", QKeySequence::Redo, edit->isRedoAvailable()), &QAction::triggered, edit,
                   &QLineEdit::redo);
  menu->addSeparator();
  QObject::connect(AddItem(menu, "Cu&t", QKeySequence::Cut, selected), &QAction::triggered, edit, &QLineEdit::cut);
  QObject::connect(AddItem(menu, "&Copy", QKeySequence::Copy, selected), &QAction::triggered, edit, &QLineEdit::copy);
  // Made once the menu has gone: the paste turns the window's loop while
  // it waits, and the menu must not be deleted under its own item's call.
  QObject::connect(AddItem(menu, "&Paste", QKeySequence::Paste, true), &QAction::triggered, edit, paste,
                   Qt::QueuedConnection);
  QObject::connect(AddItem(menu, "Delete", QKeySequence::UnknownKey, selected), &QAction::triggered, edit,
                   &QLineEdit::del);
  menu->addSeparator();
  // Select All is greyed when the edit is empty or wholly selected; with "ab" selected in "abc" it
  // stays enabled.
  const bool allSelected = edit->selectedText() == edit->text();
  QObject::connect(AddItem(menu, "Select All", QKeySequence::SelectAll, !edit->text().isEmpty() && !allSelected),
                   &QAction::triggered, edit, &QLineEdit::selectAll);
  return menu;
}

}  // namespace

void PasteFrom(QLineEdit* edit, std::function<std::optional<std::string>()> text) {
  const auto paste = [edit, text = std::move(text)] {
    // An empty string is still inserted and so removes the selection; only nullopt leaves the edit
    // alone.
    if (const std::optional<std::string> pasted = text()) edit->insert(ToQString(*pasted));
  };
  OnEvent(edit, QEvent::KeyPress, [paste](QEvent* event) {
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
    paste();
    return true;
  });
  OnEvent(edit, QEvent::ContextMenu, [edit, paste](QEvent* event) {
    QMenu* menu = EditMenu(edit, paste);
    // popup returns at once, so the menu has to delete itself on closing. The queued paste
    // survives that, as its context is the edit.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  });
}
