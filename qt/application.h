// The application object: Qt's, plus the error box for a failure that
// escapes an event handler.
#pragma once

#include <QApplication>

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  // Qt does not catch exceptions in its event loop; every event is delivered
  // through here, so this is where a failure that escapes a handler is caught.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void ShowException(const QString& message);
};
