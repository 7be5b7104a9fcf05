/*
 * Turns callables into Qt event filters, each held by a small QObject whose parent decides how
 * long it lives. OnEvent watches one object for one event type, OnApplicationEvent watches
 * everything through qApp, and OnKeyPreview narrows that to one window's key presses.
 */
#include "qt/event_hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class EventHook : public QObject {
 public:
  EventHook(QObject* owner, std::function<bool(QObject*, QEvent*)> handler)
      : QObject(owner), handler_(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override { return handler_(watched, event); }

 private:
  std::function<bool(QObject*, QEvent*)> handler_;
};

}  // namespace

void OnEvent(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> handler) {
  target->installEventFilter(new EventHook(
      target, [type, handler = std::move(handler)](QObject*, QEvent* event) {
        // The type is tested first, so a handler can cast the event to its class unchecked.
        return event->type() == type && handler(event);
      }));
}

void OnApplicationEvent(QObject* owner, std::function<bool(QObject* target, QEvent* event)> handler) {
  qApp->installEventFilter(new EventHook(owner, std::move(handler)));
}

// Qt names a letter's key by its capital, as KeyPress does.
KeyPress KeyPressOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  return {event.key() == Qt::Key_Escape ? EscapeKey : event.key(), held.testFlag(Qt::AltModifier),
          held.testFlag(Qt::ControlModifier), held.testFlag(Qt::ShiftModifier)};
}

void OnKeyPreview(QWidget* window, std::function<bool(const KeyPress& key)> handler) {
  // Key events go to the focused widget first; only a filter on the
  // application sees them before it does.
  OnApplicationEvent(window, [window, handler = std::move(handler)](QObject* watched, QEvent* event) {
    // A key press also passes here on its way to the QWindow, which is no widget; skipping it
    // keeps the handler from seeing that delivery too.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (static_cast<QWidget*>(watched)->window() != window) return false;
    return handler(KeyPressOf(*static_cast<QKeyEvent*>(event)));
  });
}
