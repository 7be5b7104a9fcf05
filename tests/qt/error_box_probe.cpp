// The application object's error box, raised the way the program raises it:
// a handler fails and nothing catches the failure before the event loop.
// The end-to-end test reads the box's title as the window manager sees it
// and stops the program from it.
#include <QTimer>

#include <stdexcept>

#include "qt/application.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  QTimer::singleShot(0, [] { throw std::runtime_error("a handler failed"); });
  return application.exec();
}
