// Ulvo MD5: start-up and shutdown.
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "ui/Main.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);

  // The first argument is the file to check, taken as the system gave it:
  // argv keeps bytes that are not valid in the locale's encoding.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::unique_ptr<TMainForm> mainForm(new TMainForm(std::move(arguments)));
  mainForm->show();
  mainForm->raise();
  application.exec();
  return 0;
}
