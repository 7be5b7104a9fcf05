#include "tests/support/held_sha1.h"

#include <condition_variable>
#include <mutex>

#include "digest/md5.h"
#include "digest/path_choice.h"
#include "digest/sha1.h"

namespace {

std::mutex mutex;
std::condition_variable released;
bool waiting = false;
bool going = true;

void HeldSha1Blocks(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  {
    std::unique_lock lock(mutex);
    waiting = !going;
    released.wait(lock, [] { return going; });
    waiting = false;
  }
  Sha1BlocksPortable(state, blocks, count);
}

}  // namespace

HeldSha1::HeldSha1() {
  {
    std::lock_guard lock(mutex);
    going = false;
  }
  replaced_ = ReplaceFastestPaths({kPortableMd5Path, {HeldSha1Blocks, "held"}});
  UsePortablePaths(false);
}

HeldSha1::~HeldSha1() {
  Release();
  ReplaceFastestPaths(replaced_);
  UsePortablePaths(false);
}

bool HeldSha1::Waiting() {
  std::lock_guard lock(mutex);
  return waiting;
}

void HeldSha1::Release() {
  {
    std::lock_guard lock(mutex);
    going = true;
  }
  released.notify_all();
}
