// The calls the window's thread leaves to a worker: a release never made
// on the caller's thread, and a ceiling on the calls left waiting on a
// party that stopped answering, which lifts as the party answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "verify/pending_call.h"

namespace {

class Gate {
 public:
  void Open() {
    {
      const std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  // True when opened within `patience`.
  bool Pass(std::chrono::seconds patience = std::chrono::seconds(600)) {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, patience, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

void AwaitNoneLeftBehind(Party party) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (WorkerJob::LeftBehind(party) != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(WorkerJob::LeftBehind(party), 0);
}

// A file on a share whose close waits until the share answers: the caller
// goes on at once, and the close is made on another thread.
TEST(ReleaseElsewhere, ReturnsAtOnceWhileTheReleaseWaits) {
  struct ClosedLate {
    ClosedLate(std::shared_ptr<Gate> went, std::shared_ptr<Gate> done)
        : callerWentOn(std::move(went)), closed(std::move(done)) {}
    std::shared_ptr<Gate> callerWentOn, closed;
    ~ClosedLate() {
      // Were the release made on the caller's thread, the caller could not
      // go on until this gives up.
      if (callerWentOn->Pass(std::chrono::seconds(10))) closed->Open();
    }
  };
  const auto callerWentOn = std::make_shared<Gate>(), closed = std::make_shared<Gate>();
  ReleaseElsewhere(std::make_shared<ClosedLate>(callerWentOn, closed));
  EXPECT_EQ(WorkerJob::LeftBehind(Party::FileSystem), 1) << "the close waits, left behind";
  callerWentOn->Open();
  EXPECT_TRUE(closed->Pass(std::chrono::seconds(30))) << "released on the caller's thread";
  AwaitNoneLeftBehind(Party::FileSystem);
}

TEST(PendingCall, PastTheCeilingACallToASilentPartyIsRefusedUntilItAnswers) {
  SleepingPump pump;
  const auto share = std::make_shared<Gate>();
  for (int i = 0; i < kMostCallsLeftBehind; ++i)
    PendingCall<bool>([share] { return share->Pass(); }, Party::FileSystem, pump);
  EXPECT_EQ(WorkerJob::LeftBehind(Party::FileSystem), kMostCallsLeftBehind);
  EXPECT_THROW(PendingCall<bool>([] { return true; }, Party::FileSystem, pump), PartyNotAnswering);

  // The clipboard is another party: its calls go on.
  PendingCall<int> other([] { return 7; }, Party::Clipboard, pump);
  while (!other.Answered()) pump.HandleEventsFor(std::chrono::milliseconds(50));
  EXPECT_EQ(other.Take(), 7);

  share->Open();
  AwaitNoneLeftBehind(Party::FileSystem);
  PendingCall<bool> again([] { return true; }, Party::FileSystem, pump);
  while (!again.Answered()) pump.HandleEventsFor(std::chrono::milliseconds(50));
  EXPECT_TRUE(again.Take());
}

// A call that has answered is not waiting on its party, however long its
// worker takes to let go of what the call held; and an answer that came but
// was not taken (a file opened as the window closed) is let go elsewhere.
TEST(PendingCall, AnAnsweredCallIsNotLeftBehindAndAnUntakenAnswerGoesElsewhere) {
  struct Held {
    explicit Held(std::shared_ptr<Gate> g) : gate(std::move(g)) {}
    std::shared_ptr<Gate> gate;
    ~Held() { gate->Pass(std::chrono::seconds(30)); }
  };
  struct Answer {
    explicit Answer(std::shared_ptr<std::atomic<std::thread::id>> on) : releasedOn(std::move(on)) {}
    std::shared_ptr<std::atomic<std::thread::id>> releasedOn;
    ~Answer() { releasedOn->store(std::this_thread::get_id()); }
  };
  SleepingPump pump;
  const auto gate = std::make_shared<Gate>();
  const auto releasedOn = std::make_shared<std::atomic<std::thread::id>>();
  const int before = WorkerJob::LeftBehind(Party::FileSystem);
  {
    // What the call holds is let go once it has answered, as its worker
    // lets go of the call: held up here until the gate opens.
    PendingCall<std::shared_ptr<Answer>> call(
        [held = std::make_shared<Held>(gate), releasedOn] { return std::make_shared<Answer>(releasedOn); },
        Party::FileSystem, pump);
    while (!call.Answered()) pump.HandleEventsFor(std::chrono::milliseconds(50));
  }
  // The untaken answer's release is a job of its own, which ends at once;
  // the call's worker is held until the gate opens.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (WorkerJob::LeftBehind(Party::FileSystem) != before && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(WorkerJob::LeftBehind(Party::FileSystem), before) << "an answered call was counted as left behind";
  gate->Open();
  const auto released = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (releasedOn->load() == std::thread::id() && std::chrono::steady_clock::now() < released)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_NE(releasedOn->load(), std::thread::id()) << "the untaken answer was never let go";
  EXPECT_NE(releasedOn->load(), std::this_thread::get_id()) << "the untaken answer was let go on the caller's thread";
}

}  // namespace
