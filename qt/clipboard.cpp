#include "qt/clipboard.h"

#include "qt/clipboard_owner_probe.h"
#include "qt/utf8_text.h"

#include <QClipboard>
#include <QGuiApplication>

std::string QtClipboard::Text() const {
  // An owner that does not answer counts as a clipboard without text.
  if (!ClipboardOwnerAnswers(std::chrono::milliseconds(1000))) return {};
  return ToStdString(QGuiApplication::clipboard()->text());
}
