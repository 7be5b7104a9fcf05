// Another process that holds a file with an exclusive lock until this object
// goes away.
#pragma once

#include <sys/types.h>

#include <string>

class ExclusiveLockHolder {
 public:
  // Returns once the other process holds the lock; throws if it cannot.
  explicit ExclusiveLockHolder(const std::string& name);
  ~ExclusiveLockHolder();
  ExclusiveLockHolder(const ExclusiveLockHolder&) = delete;
  ExclusiveLockHolder& operator=(const ExclusiveLockHolder&) = delete;

 private:
  void Release();

  pid_t child_ = -1;
  int release_ = -1;  // closing it lets the child end
};
