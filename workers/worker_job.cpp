#include "workers/worker_job.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct JobState {
  explicit JobState(Party p) : party(p) {}
  const Party party;
  bool done = false;
  bool finishing = false;
  bool leftBehind = false;
};

namespace {

struct Queued {
  std::function<void()> work;
  std::shared_ptr<JobState> state;
};

constexpr int kParties = 2;

struct Pool {
  std::mutex mutex;
  std::condition_variable queued;    // a job waits for a worker
  std::condition_variable finished;  // a job has returned
  std::deque<Queued> queue;
  int idle = 0;  // workers waiting for a job
  int leftBehind[kParties] = {};
  // The workers, never joined: the pool outlives every one of them.
  std::vector<std::thread> workers;
};

// Made once and never destroyed: a worker that never returns from its job
// still uses it when the process ends.
Pool& ThePool() {
  static Pool* const pool = new Pool;
  return *pool;
}

void Work() {
  Pool& pool = ThePool();
  std::unique_lock lock(pool.mutex);
  for (;;) {
    ++pool.idle;
    pool.queued.wait(lock, [&pool] { return !pool.queue.empty(); });
    --pool.idle;
    Queued job = std::move(pool.queue.front());
    pool.queue.pop_front();
    lock.unlock();
    job.work();
    job.work = nullptr;
    lock.lock();
    job.state->done = true;
    if (job.state->leftBehind) --pool.leftBehind[static_cast<int>(job.state->party)];
    pool.finished.notify_all();
  }
}

}  // namespace

WorkerJob::WorkerJob(std::function<void()> work, Party party) : state_(std::make_shared<JobState>(party)) {
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.mutex);
  pool.queue.push_back({std::move(work), state_});
  // Every job queued before this one has a waiting worker of its own, or
  // has been taken by one.
  if (pool.idle >= static_cast<int>(pool.queue.size())) {
    pool.queued.notify_one();
    return;
  }
  try {
    pool.workers.reserve(pool.workers.size() + 1);
    pool.workers.emplace_back(Work);
  } catch (...) {
    pool.queue.pop_back();
    throw;
  }
}

WorkerJob::~WorkerJob() {
  if (!state_) return;  // moved from
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.mutex);
  if (state_->done || state_->finishing) return;
  state_->leftBehind = true;
  ++pool.leftBehind[static_cast<int>(state_->party)];
}

void WorkerJob::Finishing() {
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.mutex);
  state_->finishing = true;
}

bool WorkerJob::Done() const {
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.mutex);
  return state_->done;
}

void WorkerJob::Wait() const {
  Pool& pool = ThePool();
  std::unique_lock lock(pool.mutex);
  pool.finished.wait(lock, [this] { return state_->done; });
}

int WorkerJob::LeftBehind(Party party) {
  Pool& pool = ThePool();
  const std::lock_guard lock(pool.mutex);
  return pool.leftBehind[static_cast<int>(party)];
}
