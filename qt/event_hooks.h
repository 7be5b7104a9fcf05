// Event handlers attached from outside a widget, in place of overriding its
// virtual event functions: each window binds its handlers (FormKeyPress,
// DropFiles, ...) to events in its constructor, the way Qt binds slots to
// signals, and never subclasses a control for it.
#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

#include "window/typed_keys.h"

class QKeyEvent;
class QWidget;

// Calls handler for every event of `type` sent to target, before target sees
// it. The handler returns true to stop the event there. The hook lives as
// long as target.
void OnEvent(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> handler);

// Calls handler for every event sent to any object of the application,
// before the object sees it, for as long as `owner` lives. The handler
// returns true to stop the event there.
void OnApplicationEvent(QObject* owner, std::function<bool(QObject* target, QEvent* event)> handler);

// The key of a key event as the window's commands take it.
KeyPress KeyPressOf(const QKeyEvent& event);

// Calls handler with every key press meant for any widget of `window`,
// before that widget sees it, wherever the focus is inside the window. The
// handler returns true to consume the key.
void OnKeyPreview(QWidget* window, std::function<bool(const KeyPress& key)> handler);
