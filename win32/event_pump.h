// The Win32 message loop, lent to a hash run while it waits for its worker
// threads. The window says how each message is dispatched, so that the
// input it drops during a run is dropped here too.
#pragma once

#include <windows.h>

#include <functional>

#include "verify/event_pump.h"

class Win32EventPump : public EventPump {
 public:
  explicit Win32EventPump(std::function<void(MSG&)> dispatch);
  ~Win32EventPump() override;
  Win32EventPump(const Win32EventPump&) = delete;
  Win32EventPump& operator=(const Win32EventPump&) = delete;

  void HandleEventsFor(std::chrono::milliseconds timeout) override;
  void Wake() override;

 private:
  std::function<void(MSG&)> dispatch_;
  HANDLE woken_;  // an auto-reset event
};
