// Qt's event loop, lent to a hash run while it waits for its worker threads.
#pragma once

#include "verify/event_pump.h"

class QtEventPump : public EventPump {
 public:
  void HandleEventsFor(std::chrono::milliseconds timeout) override;
  void Wake() override;
};
