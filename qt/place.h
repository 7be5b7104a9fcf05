// The shared layouts (window/*_layout.h) and window frames
// (window/window_frame.h) in Qt's terms.
#pragma once

#include <QRect>
#include <QWidget>

#include "window/box.h"
#include "window/window_frame.h"

// Puts a widget at a place of the shared layouts.
inline void Place(QWidget* widget, Box box) { widget->setGeometry(box.left, box.top, box.width, box.height); }

inline Box BoxOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// A title bar with its system menu, close box and `buttons`, and no other.
inline Qt::WindowFlags TitleBarFlags(TitleBarButtons buttons) {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (buttons.minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (buttons.maximize) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// Moves a window that is not shown yet to lie centred on `area`, as large as
// the toolkit knows it to be.
inline void CentreOn(QWidget* window, const QRect& area) {
  const Box place = CentredOn(BoxOf(area), window->frameGeometry().width(), window->frameGeometry().height());
  window->move(place.left, place.top);
}
