// A call that may wait on another party (a file system that stopped
// answering, a clipboard owner that never sends its text), made on a worker
// thread so that the window's thread need not wait for it: the window's
// thread turns its event loop until the answer is in, and may leave without
// it. A call that never returns is left behind on its worker, as a read that
// never returns is left to the reading thread.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "verify/event_pump.h"
#include "workers/worker_job.h"

// The most calls left behind that may wait on one party at once. Each holds
// a worker thread, and whatever the call holds (an open file, a request to a
// share), for as long as the party stays silent; past a few, asking again
// only adds more of the same, and a system that limits each user's threads
// (as containers often do, to a few dozen) would refuse the next check's
// threads. So once this many wait, a new call to that party is refused at
// once, and the calls come back as the party answers them.
inline constexpr int kMostCallsLeftBehind = 8;

// A call refused because kMostCallsLeftBehind calls to its party still wait.
class PartyNotAnswering : public std::runtime_error {
 public:
  explicit PartyNotAnswering(Party party)
      : std::runtime_error("too many calls wait on a party that stopped answering"), party_(party) {}
  Party Who() const { return party_; }

 private:
  Party party_;
};

// Lets go of `held` on a worker, where the release may wait on the file
// system (closing a file on a share flushes it first) without the window
// waiting for it; here when no worker can be started.
template <typename Held>
void ReleaseElsewhere(std::shared_ptr<Held> held) {
  try {
    WorkerJob([held = std::move(held)]() mutable { held.reset(); }, Party::FileSystem);
  } catch (const std::system_error&) {
    // The job's copy of `held` has gone with the job that was not started:
    // released here after all.
  }
}

template <typename Answer>
class PendingCall {
 public:
  // Starts `call` on a worker, which wakes `pump` once the answer is in.
  // `call` must own whatever it uses (hold it by value or by a shared
  // pointer): it may outlive this object, the window and everything else but
  // the process. `party` is whom the call may wait on. Throws
  // PartyNotAnswering when kMostCallsLeftBehind calls to `party` still
  // wait, std::system_error when no worker can be started.
  PendingCall(std::function<Answer()> call, Party party, EventPump& pump)
      : shared_(std::make_shared<Shared>(pump)), job_(Start(shared_, std::move(call), party)) {}
  // No wake comes after this returns; a call that has not returned goes on
  // without anyone waiting for it, counted as left behind, and its answer is
  // dropped on its worker (a file it opened is closed there). An answer that
  // came but was not taken is let go elsewhere too.
  ~PendingCall() {
    bool answered, untaken;
    {
      const std::lock_guard lock(shared_->mutex);
      shared_->wake = nullptr;
      answered = shared_->answered;
      untaken = shared_->answer.has_value();
    }
    if (answered) job_.Finishing();
    if (untaken) ReleaseElsewhere(std::move(shared_));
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
    Answer taken = std::move(*shared_->answer);
    shared_->answer.reset();
    return taken;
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

  static WorkerJob Start(const std::shared_ptr<Shared>& shared, std::function<Answer()> call, Party party) {
    if (WorkerJob::LeftBehind(party) >= kMostCallsLeftBehind) throw PartyNotAnswering(party);
    return WorkerJob([shared, call = std::move(call)] { shared->Make(call); }, party);
  }

  std::shared_ptr<Shared> shared_;
  WorkerJob job_;
};
