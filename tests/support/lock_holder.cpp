#include "tests/support/lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

ExclusiveLockHolder::ExclusiveLockHolder(const std::string& name) {
  int ready[2], release[2];
  if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe failed");
  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    // A descriptor the parent is about to close (a run closes its file on a
    // thread of its own) would keep the parent's shared lock alive here, and
    // the exclusive one would wait for it for ever: the child keeps only its
    // ends of the pipes.
    const auto [low, high] = std::minmax(ready[1], release[0]);
    ::close_range(3, static_cast<unsigned>(low) - 1, 0);
    ::close_range(static_cast<unsigned>(low) + 1, static_cast<unsigned>(high) - 1, 0);
    ::close_range(static_cast<unsigned>(high) + 1, ~0U, 0);
    const int fd = ::open(name.c_str(), O_RDWR);
    char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(release[0], &byte, 1);  // returns when the parent closes its end
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char answer = 'n';
  const bool locked = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
  ::close(ready[0]);
  if (!locked) {
    Release();
    throw std::runtime_error("the other process could not lock " + name);
  }
}

ExclusiveLockHolder::~ExclusiveLockHolder() { Release(); }

void ExclusiveLockHolder::Release() {
  ::close(release_);
  ::waitpid(child_, nullptr, 0);
}
