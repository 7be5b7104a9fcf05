// Puts a widget at a place of the shared layouts (window/*_layout.h).
#pragma once

#include <QWidget>

#include "window/box.h"

inline void Place(QWidget* widget, Box box) { widget->setGeometry(box.left, box.top, box.width, box.height); }
