// The window's event loop, lent to a long run on the window's thread: while
// the run waits for its worker threads, the window keeps painting and
// answering the window manager.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class EventPump {
 public:
  virtual ~EventPump() = default;
  // Handles the window's events (paints, the window manager's messages, and
  // whatever input the window lets through during a run) until Wake is
  // called or `timeout` has passed, whichever comes first.
  virtual void HandleEventsFor(std::chrono::milliseconds timeout) = 0;
  // Makes the HandleEventsFor in progress, or else the next one, return at
  // once. May be called from any thread.
  virtual void Wake() = 0;
};

// Where there is no window: the wait only sleeps until woken.
class SleepingPump : public EventPump {
 public:
  void HandleEventsFor(std::chrono::milliseconds timeout) override;
  void Wake() override;

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
};
