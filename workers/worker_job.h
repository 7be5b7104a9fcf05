// A job on one of the program's worker threads. Every call that may wait on
// another party (a file system that stopped answering, a clipboard owner
// that never hands over its text), the reading of a file among them, runs
// as one, never on the window's thread.
//
// A job goes to a worker that is free, or to a new worker when none is. A
// worker that has done its job waits for the next; no worker ends before the
// process does, and none is joined or detached. A job that never returns
// holds its worker and nothing else. And no thread library is ever asked to
// let go of a thread just as it ends: MinGW-w64's (winpthreads) frees the
// record of a thread detached at that moment twice, and the threads started
// after it share one record, which ended programs with "No such process" and
// left calls that were never made.
#pragma once

#include <functional>
#include <memory>

// Whom a job may wait on, which is what the jobs left behind are counted by.
enum class Party { FileSystem, Clipboard };

class WorkerJob {
 public:
  // Starts `work` on a worker. `work` must own whatever it uses (hold it by
  // value or by a shared pointer), since it may outlive this object, and
  // must not throw: what it throws ends the process. Whatever `work` holds
  // is released on the worker before the job counts as done. Throws
  // std::system_error when every worker is busy and no thread can be
  // started.
  WorkerJob(std::function<void()> work, Party party);
  // A job still running is left behind: it goes on without anyone waiting
  // for it, counted by LeftBehind until it returns.
  ~WorkerJob();
  WorkerJob(WorkerJob&&) noexcept = default;
  WorkerJob& operator=(WorkerJob&&) = delete;
  WorkerJob(const WorkerJob&) = delete;
  WorkerJob& operator=(const WorkerJob&) = delete;

  // Says that what is left of the job waits on no party (its call has
  // returned; only letting go of what it holds is left): left behind, it
  // is not counted.
  void Finishing();

  // Whether `work` has returned.
  bool Done() const;
  // Waits until `work` has returned.
  void Wait() const;

  // How many jobs that were left behind still run and may wait on `party`.
  static int LeftBehind(Party party);

 private:
  std::shared_ptr<struct JobState> state_;
};
