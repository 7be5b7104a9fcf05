/*
 * Passes names through one atomic watcher pointer on their way to Windows, so it may be swapped
 * while other threads open files.
 */
#include "file/file_system_calls_windows.h"

#include <atomic>
#include <utility>

namespace {

std::atomic<SystemNameWatcher> watcher = nullptr;

void Watch(const std::wstring& name) {
  // One load serves both the test and the call: a swap to nullptr in between cannot lead to a null
  // call.
  if (const SystemNameWatcher watch = watcher.load()) watch(name);
}

}  // namespace

HANDLE SystemOpenFile(const std::wstring& name, DWORD access, DWORD share, DWORD flags) {
  Watch(name);
  return ::CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
}

DWORD SystemFileAttributes(const std::wstring& name) {
  Watch(name);
  return ::GetFileAttributesW(name.c_str());
}

SystemNameWatcher WatchSystemNames(SystemNameWatcher watch) { return watcher.exchange(watch); }
