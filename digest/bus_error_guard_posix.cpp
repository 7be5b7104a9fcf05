#include "digest/bus_error_guard_posix.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

// A run guards the views its read-ahead slots hold; this leaves room for
// many runs at once.
constexpr int kEntries = 64;

// Read by the signal handler, so lock-free: an entry is taken when `taken`
// is set, and guards its range once `end` is not 0.
struct Entry {
  std::atomic<bool> taken = false;
  std::atomic<std::uintptr_t> begin = 0;
  std::atomic<std::uintptr_t> end = 0;
  std::atomic<bool> failed = false;
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

Entry entries[kEntries];
struct sigaction before;
std::uintptr_t pageSize;

// Lets the bus error happen as if the guard were not there.
void PassOn(int signal, siginfo_t* info, void* context) {
  if (before.sa_flags & SA_SIGINFO) {
    before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler == SIG_DFL || before.sa_handler == SIG_IGN) {
    // Returning runs the failed access again, which now ends the process
    // the way the system's default does (a bus error cannot be ignored).
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGBUS, &byDefault, nullptr);
  } else {
    before.sa_handler(signal);
  }
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Entry& entry : entries) {
    const std::uintptr_t end = entry.end.load(std::memory_order_acquire);
    if (at >= entry.begin.load(std::memory_order_relaxed) && at < end) {
      // A private page of zeros over the failed one: the access that failed
      // runs again and reads zeros, and so does every later one there.
      void* page = reinterpret_cast<void*>(at & ~(pageSize - 1));
      if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) break;
      entry.failed.store(true);
      return;
    }
  }
  PassOn(signal, info, context);
}

void InstallHandler() {
  pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  struct sigaction handler = {};
  handler.sa_sigaction = OnBusError;
  handler.sa_flags = SA_SIGINFO;
  sigemptyset(&handler.sa_mask);
  ::sigaction(SIGBUS, &handler, &before);
}

}  // namespace

BusErrorGuard::BusErrorGuard(const void* begin, std::size_t size) : entry_(-1) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandler);
  for (int i = 0; i < kEntries; ++i) {
    Entry& entry = entries[i];
    if (entry.taken.exchange(true, std::memory_order_acquire)) continue;
    entry.failed.store(false, std::memory_order_relaxed);
    entry.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_relaxed);
    entry.end.store(reinterpret_cast<std::uintptr_t>(begin) + size, std::memory_order_release);
    entry_ = i;
    return;
  }
}

BusErrorGuard::~BusErrorGuard() {
  if (entry_ < 0) return;
  Entry& entry = entries[entry_];
  entry.end.store(0, std::memory_order_release);
  entry.taken.store(false, std::memory_order_release);
}

bool BusErrorGuard::Failed() const {
  return entry_ >= 0 && entries[entry_].failed.load();
}
