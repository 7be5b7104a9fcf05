/*
 * Swaps in an MD5 function that counts its blocks and a SHA-1 function that waits on a condition
 * variable. The constructor shuts the gate before installing them, and the destructor opens it
 * before restoring the old ones, so that a waiting lane can go on. The mutex guards both flags;
 * the counter is atomic.
 */
#include "tests/support/held_sha1.h"

#include <atomic>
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
std::atomic<std::uint64_t> md5Blocks = 0;

void CountedMd5Blocks(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  md5Blocks += count;
  Md5BlocksPortable(state, blocks, count);
}

void HeldSha1Blocks(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  {
    std::unique_lock lock(mutex);
    // With the gate open this stays false and the wait returns at once.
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
  md5Blocks = 0;
  replaced_ = ReplaceFastestPaths({{CountedMd5Blocks, "counted"}, {HeldSha1Blocks, "held"}});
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

// A block is 64 bytes, so 3 blocks give 192.
std::uint64_t HeldSha1::Md5BytesTaken() { return md5Blocks * 64; }

void HeldSha1::Release() {
  {
    std::lock_guard lock(mutex);
    going = true;
  }
  released.notify_all();
}
