#include "ui/qt_clipboard.h"

#include "ui/clipboard_owner_probe.h"

#include <QClipboard>
#include <QGuiApplication>

std::string QtClipboard::Text() const {
  // An owner that does not answer counts as a clipboard without text.
  if (!ClipboardOwnerAnswers(std::chrono::milliseconds(1000))) return {};
  const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
  return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}
