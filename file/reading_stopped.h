// What a read that was asked to stop throws, and the reading gives every
// digest that waits for it, once a run has been stopped.
#pragma once

#include <exception>

class ReadingStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "the reading was stopped"; }
};
