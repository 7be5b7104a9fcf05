/*
 * Sleeps on a condition variable; the flag, kept under the mutex, preserves a Wake that comes
 * before the wait.
 */
#include "verify/event_pump.h"

void SleepingPump::HandleEventsFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  woken_.wait_for(lock, timeout, [this] { return wake_; });
  wake_ = false;
}

void SleepingPump::Wake() {
  {
    std::lock_guard lock(mutex_);
    wake_ = true;
  }
  woken_.notify_all();
}
