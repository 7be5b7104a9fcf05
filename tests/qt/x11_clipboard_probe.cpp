// Asks the X11 clipboard as the Qt program asks it, for the tests:
//
//   x11_clipboard_probe DISPLAY DEADLINE-MS TIMES
//
// asks the clipboard of DISPLAY TIMES times, each request given DEADLINE-MS
// milliseconds; prints for each the milliseconds it took, a tab and the
// text (or "<none>" where the clipboard has no owner), then a line
// "threads N sockets M": this process's threads and open sockets after the
// last, which a request that returned has no more of than it needs.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "qt/x11_clipboard.h"

namespace {

int Threads() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  return -1;
}

int Sockets() {
  int sockets = 0;
  DIR* descriptors = ::opendir("/proc/self/fd");
  while (const dirent* entry = ::readdir(descriptors)) {
    char target[256] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    if (::readlink(link.c_str(), target, sizeof target - 1) > 0 && std::string(target).rfind("socket:", 0) == 0)
      ++sockets;
  }
  ::closedir(descriptors);
  return sockets;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DISPLAY DEADLINE-MS TIMES\n", argv[0]);
    return 2;
  }
  X11Clipboard clipboard(argv[1]);
  const std::chrono::milliseconds patience(std::atoi(argv[2]));
  for (int i = 0; i < std::atoi(argv[3]); ++i) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<std::string> text = clipboard.Text(start + patience);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << took.count() << '\t' << text.value_or("<none>") << std::endl;
  }
  std::cout << "threads " << Threads() << " sockets " << Sockets() << std::endl;
  return 0;
}
