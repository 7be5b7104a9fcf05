#include "qt/application.h"

#include <QIcon>
#include <QMessageBox>

#include <exception>

#include "window/build_settings.h"
#include "qt/screen_colormap.h"
#include "window/dialogs.h"
#include "window/program_texts.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // No display name: Qt would add it to the title of every window, and the
  // open dialog's title is "Open existing file" alone. The main window's
  // caption carries the program's name.
  setApplicationName(QString::fromUtf8(ProgramFile));
  setApplicationVersion(QString::fromUtf8(ProgramVersion));
  // The desktop entry's name: the desktop shows the program's name and icon
  // for its windows.
  setDesktopFileName(QString::fromUtf8(ProgramFile));
  setWindowIcon(QIcon(QStringLiteral(":/icons/%1.ico").arg(QString::fromUtf8(ProgramFile))));
  ShareScreenColormaps();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    ShowException(QString::fromUtf8(UnknownErrorText));
  }
  return true;
}

// The user may go on, back to the event loop, or stop: the loop then ends in
// order and the process exits with code 0.
void TApplication::ShowException(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(ApplicationTitle()), message,
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.setInformativeText(QString::fromUtf8(kErrorBoxChoice));
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Cancel);
  if (box.exec() == QMessageBox::Cancel) exit(0);
}
