#include "ui/qt_clipboard.h"

#include "ui/clipboard_owner_probe.h"
#include "ui/utf8_text.h"

#include <QClipboard>
#include <QGuiApplication>

std::string QtClipboard::Text() const {
  // An owner that does not answer counts as a clipboard without text.
  if (!ClipboardOwnerAnswers(std::chrono::milliseconds(1000))) return {};
  return ToStdString(QGuiApplication::clipboard()->text());
}
