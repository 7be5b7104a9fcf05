// Ulvo MD5: start-up and shutdown.
#include <memory>
#include <string>
#include <vector>

#include "qt/application.h"
#include "qt/main_window.h"

int main(int argc, char** argv) {
  // The first argument is the file to check, exactly as the user gave it:
  // argv keeps bytes that are not valid in the locale's encoding. Qt is
  // shown the program's name only, so that a file called "-reverse" or
  // "-style" is a name to check and never an instruction to the toolkit,
  // which still takes its settings from the environment.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int toolkitArgumentCount = 1;
  TApplication application(toolkitArgumentCount, argv);
  const std::unique_ptr<TMainForm> mainForm(new TMainForm(std::move(arguments)));
  mainForm->show();
  mainForm->raise();
  application.exec();
  return 0;
}
