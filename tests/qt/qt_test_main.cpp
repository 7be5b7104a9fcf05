// One program for the window tests: they share the application object that
// the program itself uses.
#include "qt/application.h"

int RunMainWindowTests(int argc, char** argv);
int RunAboutWindowTests(int argc, char** argv);
int RunApplicationTests(int argc, char** argv);

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  int failures = 0;
  failures += RunMainWindowTests(argc, argv);
  failures += RunAboutWindowTests(argc, argv);
  failures += RunApplicationTests(argc, argv);
  return failures == 0 ? 0 : 1;
}
