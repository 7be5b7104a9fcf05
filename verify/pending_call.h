// A call that may wait on another party (a file system that stopped
// answering, a clipboard owner that never sends its text), made on a thread
// of its own so that the window's thread need not wait for it: the window's
// thread turns its event loop until the answer is in, and may leave without
// it. A call that never returns is left to its thread, as a read that never
// returns is left to the reading thread.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "window/event_pump.h"

template <typename Answer>
class PendingCall {
 public:
  // Starts `call` on a thread of its own, which wakes `pump` once the answer
  // is in. `call` must own whatever it uses (hold it by value or by a shared
  // pointer): it may outlive this object, the window and everything else but
  // the process. Throws std::system_error when no thread can be started.
  PendingCall(std::function<Answer()> call, EventPump& pump) : shared_(std::make_shared<Shared>(pump)) {
    std::thread([shared = shared_, call = std::move(call)] { shared->Make(call); }).detach();
  }
  // No wake comes after this returns; a call that has not returned goes on
  // without anyone waiting for it, and its answer is dropped on its thread
  // (a file it opened is closed there).
  ~PendingCall() {
    const std::lock_guard lock(shared_->mutex);
    shared_->wake = nullptr;
  }
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;

  bool Answered() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->answered;
  }

  // Once answered: the answer, or what the call threw. Only once.
  Answer Take() {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->failure) std::rethrow_exception(shared_->failure);
    return std::move(*shared_->answer);
  }

 private:
  struct Shared {
    explicit Shared(EventPump& pump) : wake(&pump) {}

    void Make(const std::function<Answer()>& call) {
      std::optional<Answer> given;
      std::exception_ptr thrown;
      try {
        given.emplace(call());
      } catch (...) {
        thrown = std::current_exception();
      }
      // The wake is made with the lock held, so that the owner, which
      // clears it under the lock, never goes while a wake is under way.
      const std::lock_guard lock(mutex);
      answer = std::move(given);
      failure = thrown;
      answered = true;
      if (wake) wake->Wake();
    }

    std::mutex mutex;
    EventPump* wake;
    bool answered = false;
    std::optional<Answer> answer;
    std::exception_ptr failure;
  };

  std::shared_ptr<Shared> shared_;
};

// Lets go of `held` on a thread of its own, where the release may wait on
// another party (closing a file on a share flushes it first) without the
// window waiting for it; here when no thread can be started.
template <typename Held>
void ReleaseElsewhere(std::shared_ptr<Held> held) {
  try {
    std::thread([held = std::move(held)]() mutable { held.reset(); }).detach();
  } catch (const std::system_error&) {
    // The thread's copy of `held` has gone with the thread that was not
    // started: released here after all.
  }
}
