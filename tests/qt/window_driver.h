// Drives the real main window the way a person does: by its controls' names,
// with keys, the mouse, drops and the clipboard.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qt/main_window.h"

// Opens a main window as the program does, started with `arguments`, and
// waits until the window is active (its first activation has run).
inline std::unique_ptr<TMainForm> OpenMainWindow(std::vector<std::string> arguments = {}) {
  std::unique_ptr<TMainForm> form(new TMainForm(std::move(arguments)));
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
  return form;
}

// Turns the event loop until `done` holds, for up to five seconds; false if
// it never did. QTRY_VERIFY does the same, but Qt 6.8 expands it to a
// narrowing of a std::chrono count to int, which this build's warnings
// refuse in the file that uses it.
template <typename Done>
bool WaitFor(Done done) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > 5000) return false;
    QTest::qWait(10);
  }
  return true;
}

// Gives the focus back to a window after a dialog closed, as a window
// manager does; the offscreen platform leaves that to the program. A
// dialog that was hidden, not destroyed (the open dialog is kept), stays
// the application's active window until the window's activation has come
// through.
inline void Reactivate(QWidget* window) {
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  QVERIFY(WaitFor([window] { return QApplication::activeWindow() == window; }));
}

inline QLineEdit* EditOf(QWidget* form, const char* name) {
  return form->findChild<QLineEdit*>(QString::fromLatin1(name));
}

inline QString TextOf(QWidget* form, const char* name) { return EditOf(form, name)->text(); }

inline QString StatusOf(const TMainForm* form) { return form->StatusLabel()->text(); }

inline QLabel* VerdictOf(QWidget* form) {
  return form->findChild<QLabel*>(QStringLiteral("MatchStatus"));
}

// Runs `action` on the next modal window once it is up (a dialog opened by
// the code under test blocks until someone closes it). Gives up after five
// seconds so that a dialog that never opens fails the test instead of hanging.
inline void WhenModalShows(std::function<void(QWidget*)> action) {
  auto* timer = new QTimer(qApp);
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, waited, action = std::move(action)] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Stopped now: a deletion asked for inside a modal window's loop
      // waits for that loop to end, and the timer would go on firing at
      // the next modal window, a test or more later.
      timer->stop();
      timer->deleteLater();
      action(modal);
    } else if ((*waited += 20) > 5000) {
      timer->deleteLater();
    }
  });
  timer->start(20);
}
