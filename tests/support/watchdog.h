// Kills the test binary if a call that must not block does, instead of
// letting the whole test run hang (POSIX systems: ended by SIGALRM).
//
// A call that waits on a FUSE server of the test's own (tests/support/
// bad_block_disk.h) cannot be ended while the server holds it: the kernel
// waits for the server's answer even for a process that is being killed,
// and runs no signal handler on the thread meanwhile. So the watchdog is a
// thread of its own, which kills the servers first (KillFirst); their
// calls then fail, and the test ends.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class Watchdog {
 public:
  explicit Watchdog(unsigned seconds)
      : thread_([this, seconds] {
          std::unique_lock lock(mutex_);
          if (!disarmed_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) Fire();
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    disarmed_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // `process` is killed before the test when a watchdog fires, until
  // Forget(process).
  static void KillFirst(pid_t process) {
    const std::lock_guard lock(firstKilledMutex);
    for (pid_t& slot : firstKilled)
      if (slot == 0) {
        slot = process;
        return;
      }
  }
  static void Forget(pid_t process) {
    const std::lock_guard lock(firstKilledMutex);
    for (pid_t& slot : firstKilled)
      if (slot == process) slot = 0;
  }

 private:
  [[noreturn]] static void Fire() {
    {
      const std::lock_guard lock(firstKilledMutex);
      for (const pid_t process : firstKilled)
        if (process != 0) ::kill(process, SIGKILL);
    }
    static constexpr char kWords[] = "watchdog: a call that must not block did\n";
    (void)!::write(STDERR_FILENO, kWords, sizeof kWords - 1);
    ::signal(SIGALRM, SIG_DFL);
    ::raise(SIGALRM);
    ::_exit(1);
  }

  static inline std::mutex firstKilledMutex;
  static inline pid_t firstKilled[8] = {};

  std::mutex mutex_;
  std::condition_variable disarmed_;
  bool done_ = false;
  std::thread thread_;
};
