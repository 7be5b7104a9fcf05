#include "app/application.h"

#include <QIcon>
#include <QMessageBox>

#include <exception>

#include "ui/build_settings.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("ulvo-md5"));
  setApplicationDisplayName(QStringLiteral("Ulvo MD5"));
  setApplicationVersion(QString::fromUtf8(ProgramVersion));
  // The desktop entry's name: the desktop shows the program's name and icon
  // for its windows.
  setDesktopFileName(QStringLiteral("ulvo-md5"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/ulvo-md5.ico")));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowException(QStringLiteral("An unknown error occurred."));
  }
  return true;
}

// The user may go on, back to the event loop, or stop: the loop then ends in
// order and the process exits with code 0.
void TApplication::ShowException(const QString& message) {
  QMessageBox box(QMessageBox::Critical, applicationDisplayName(), message,
                  QMessageBox::Ok | QMessageBox::Abort);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.setInformativeText(
      QStringLiteral("Press OK to go on, or Abort to stop the program."));
  box.setDefaultButton(QMessageBox::Ok);
  if (box.exec() == QMessageBox::Abort) exit(0);
}
