#include "qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <cstdlib>

#include "qt/utf8_text.h"
#include "qt/x11_clipboard_text.h"

QtClipboard::QtClipboard() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  const char* display = std::getenv("DISPLAY");
  x11Display_ = display ? display : "";
}

std::string QtClipboard::Text() const {
  if (x11Display_) return X11ClipboardText(*x11Display_, std::chrono::steady_clock::now() + kClipboardPatience);
  // Qt's clipboard answers on the window's thread alone; the window turns
  // its loop while it waits for the text, and Qt's Wayland clipboard gives
  // up on a silent owner after a second of its own.
  std::string text;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&text] { text = ToStdString(QGuiApplication::clipboard()->text()); },
      Qt::BlockingQueuedConnection);
  return text;
}
