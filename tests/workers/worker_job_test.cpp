// The worker threads: a job runs at once, on a worker that has finished
// its last job when there is one, beside jobs that never return; a job left
// behind is counted by the party it waits on, and no more once it returns.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "workers/worker_job.h"

namespace {

// A gate a job waits at until the test opens it, as a call into a share
// that stopped answering waits until the share answers.
class Gate {
 public:
  void Open() {
    {
      const std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  void Pass() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

std::thread::id RunOnAWorker() {
  std::thread::id ranOn;
  WorkerJob([&ranOn] { ranOn = std::this_thread::get_id(); }, Party::FileSystem).Wait();
  return ranOn;
}

TEST(WorkerJob, RunsOffTheCallersThreadOnAWorkerThatIsFreeAgain) {
  const std::thread::id first = RunOnAWorker();
  EXPECT_NE(first, std::this_thread::get_id());
  // A check makes a handful of calls one after another: they need no new
  // thread each.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RunOnAWorker(), first) << "job " << i;
}

TEST(WorkerJob, JobsThatNeverReturnHoldTheirWorkersAlone) {
  const auto gate = std::make_shared<Gate>();
  std::vector<WorkerJob> held;
  for (int i = 0; i < 4; ++i) held.emplace_back([gate] { gate->Pass(); }, Party::FileSystem);
  // The next job runs beside them, not after them.
  WorkerJob beside([] {}, Party::FileSystem);
  beside.Wait();
  for (const WorkerJob& job : held) EXPECT_FALSE(job.Done());
  gate->Open();
  for (const WorkerJob& job : held) job.Wait();
}

TEST(WorkerJob, AJobLeftBehindIsCountedByItsPartyUntilItReturns) {
  const int filesBefore = WorkerJob::LeftBehind(Party::FileSystem);
  const int clipboardBefore = WorkerJob::LeftBehind(Party::Clipboard);
  const auto gate = std::make_shared<Gate>();
  const auto returned = std::make_shared<Gate>();
  {
    WorkerJob stalled(
        [gate, returned] {
          gate->Pass();
          returned->Open();
        },
        Party::Clipboard);
    EXPECT_EQ(WorkerJob::LeftBehind(Party::Clipboard), clipboardBefore) << "waited for, not left behind";
  }
  EXPECT_EQ(WorkerJob::LeftBehind(Party::Clipboard), clipboardBefore + 1);
  EXPECT_EQ(WorkerJob::LeftBehind(Party::FileSystem), filesBefore);
  { WorkerJob done([] {}, Party::Clipboard); done.Wait(); }
  EXPECT_EQ(WorkerJob::LeftBehind(Party::Clipboard), clipboardBefore + 1) << "a job that has returned is not";

  gate->Open();
  returned->Pass();
  // The count goes down once the worker has taken the job back, just after.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (WorkerJob::LeftBehind(Party::Clipboard) != clipboardBefore && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(WorkerJob::LeftBehind(Party::Clipboard), clipboardBefore);
}

// A job whose call has returned and that only lets go of what it holds
// waits on no party: left behind, it is not counted.
TEST(WorkerJob, AJobFinishingIsNotCountedLeftBehind) {
  const int before = WorkerJob::LeftBehind(Party::FileSystem);
  const auto gate = std::make_shared<Gate>();
  {
    WorkerJob finishing([gate] { gate->Pass(); }, Party::FileSystem);
    finishing.Finishing();
  }
  EXPECT_EQ(WorkerJob::LeftBehind(Party::FileSystem), before);
  gate->Open();
}

// What a job holds is let go on its worker before the job is done, so that
// whoever waits for the job may count on it: a file the job held is closed.
TEST(WorkerJob, WhatTheJobHoldsIsReleasedBeforeItIsDone) {
  auto held = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = held;
  WorkerJob job([held = std::move(held)] { (void)held; }, Party::FileSystem);
  job.Wait();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
