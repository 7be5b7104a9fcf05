#include "qt/screen_colormap.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

// The default colormap of the screen whose root visual the window uses; a
// window of any other visual keeps its own.
void UseScreenColormap(xcb_connection_t* connection, xcb_window_t window) {
  const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
      &std::free);
  if (!attributes) return;
  for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
       xcb_screen_next(&screens)) {
    if (screens.data->root_visual != attributes->visual) continue;
    const std::uint32_t colormap = screens.data->default_colormap;
    xcb_change_window_attributes(connection, window, XCB_CW_COLORMAP, &colormap);
    xcb_flush(connection);
    return;
  }
}

class ColormapOnShow : public QObject {
 public:
  ColormapOnShow(QObject* owner, xcb_connection_t* connection) : QObject(owner), connection_(connection) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window is shown once its X window exists, before it is mapped.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() && widget->internalWinId())
        UseScreenColormap(connection_, static_cast<xcb_window_t>(widget->internalWinId()));
    }
    return false;
  }

 private:
  xcb_connection_t* connection_;
};

}  // namespace

void ShareScreenColormaps() {
  // Other platforms may offer the interface without a connection (the
  // offscreen one does).
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  qApp->installEventFilter(new ColormapOnShow(qApp, x11->connection()));
}
