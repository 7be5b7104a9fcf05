// The main of each window's test program: the tests run under the
// application object that the program itself uses.
#include "qt/application.h"

// The window's tests, each program's own.
int RunWindowTests(int argc, char** argv);

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  return RunWindowTests(argc, argv) == 0 ? 0 : 1;
}
