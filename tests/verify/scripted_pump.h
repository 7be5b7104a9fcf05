// Stands in for a window's event loop while a hash run waits: each turn of
// it runs what the test says the window's handlers would do at that turn,
// then waits as the loop would, until woken or the time is up.
#pragma once

#include <functional>

#include "verify/event_pump.h"

class ScriptedPump : public EventPump {
 public:
  // Called with the number of the turn, from 1.
  std::function<void(int turn)> onTurn;
  int turns = 0;

  void HandleEventsFor(std::chrono::milliseconds timeout) override {
    ++turns;
    if (onTurn) onTurn(turns);
    waiting_.HandleEventsFor(timeout);
  }
  void Wake() override { waiting_.Wake(); }

 private:
  SleepingPump waiting_;
};
