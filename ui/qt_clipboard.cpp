#include "ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

std::string QtClipboard::Text() const {
  const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
  return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}
