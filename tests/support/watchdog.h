// Kills the test binary if a call that must not block does, instead of
// letting the whole test run hang (POSIX systems: SIGALRM).
#pragma once

#include <unistd.h>

class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};
