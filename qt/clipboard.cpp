#include "qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <cstdlib>

#include "qt/utf8_text.h"
#include "qt/x11_clipboard.h"

// Qt reads the clipboard on the window's thread alone, and on Wayland reads
// the owner's pipe there, a second for each read and for each format it
// asks: an owner that writes a byte now and then holds the window for as
// long as it goes on. A compositor with X programs among its clients (an
// X server of its own: GNOME's, weston's) gives them the Wayland clipboard's
// text through that server, and there it is asked on a connection of our
// own, off the window's thread and within one deadline. KDE's gives it to X
// programs only while one of them is the active window: then, and without
// such a server, Qt's clipboard is asked after all.
QtClipboard::QtClipboard() {
  const QString platform = QGuiApplication::platformName();
  const char* display = std::getenv("DISPLAY");
  if (platform == QLatin1String("xcb")) {
    x11_ = std::make_unique<X11Clipboard>(display ? display : "");
    return;
  }
  if (platform.startsWith(QLatin1String("wayland")) && display && *display)
    x11_ = std::make_unique<X11Clipboard>(display);
  askQtToo_ = true;
}

std::string QtClipboard::Text() const {
  if (x11_) {
    const std::optional<std::string> text = x11_->Text(std::chrono::steady_clock::now() + kClipboardPatience);
    if (text || !askQtToo_) return text.value_or("");
  }
  // Asked on the window's thread, which turns its loop while it waits.
  std::string text;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&text] { text = ToStdString(QGuiApplication::clipboard()->text()); },
      Qt::BlockingQueuedConnection);
  return text;
}
