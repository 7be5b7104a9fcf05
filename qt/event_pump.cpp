#include "qt/event_pump.h"

#include <QCoreApplication>
#include <QTimer>

// One pass of the event loop: it handles what is pending, or waits for the
// next event; the timer is such an event, and so is a wake.
void QtEventPump::HandleEventsFor(std::chrono::milliseconds timeout) {
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.start(timeout);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Posting an event (an empty call) is safe from any thread and ends the
// wait of the loop's thread.
void QtEventPump::Wake() {
  QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
}
