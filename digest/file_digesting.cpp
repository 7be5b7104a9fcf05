/*
 * Runs both engines over one read-ahead, each on its own thread as one of its two consumers. A
 * chunk's slot is refilled only after both hand it back, so neither lane can run far ahead.
 */
#include "digest/file_digesting.h"

#include <algorithm>

FileDigesting::FileDigesting(const std::string& name, std::uint32_t pieceSize, std::function<void()> finished)
    : FileDigesting(std::make_shared<ReadOnlyFile>(name), pieceSize, std::move(finished)) {}

// size_ and ahead_ are made from file_, not from the parameter, which has been moved from by then.
FileDigesting::FileDigesting(std::shared_ptr<ReadOnlyFile> file, std::uint32_t pieceSize,
                             std::function<void()> finished)
    : pieceSize_(pieceSize),
      finished_(std::move(finished)),
      file_(std::move(file)),
      size_(file_->Size()),
      ahead_(ReadAheadOf(file_, pieceSize_, 2)) {
  try {
    Start(md5_, 0);
    Start(sha1_, 1);
  } catch (...) {
    // Without its partner the MD5 lane would wait for chunks forever.
    Stop();
    Wait();
    throw;
  }
}

FileDigesting::~FileDigesting() {
  Stop();
  Wait();
}

template <typename Engine>
void FileDigesting::Start(Lane<Engine>& lane, int consumer) {
  lane.thread = std::jthread([this, &lane, consumer] {
    try {
      lane.digest = DigestOf<Engine>(
          [&](const auto& feed) { ServePieces(ahead_, consumer, pieceSize_, feed, &lane.bytes); });
    } catch (const ReadingStopped&) {
      lane.failure = std::current_exception();
    } catch (...) {
      lane.failure = std::current_exception();
      // The other lane would wait for ever for chunks this one will never
      // hand back: it ends at once, with the same failure.
      ahead_.Stop(lane.failure);
    }
    // Set after digest and failure, so whoever sees true sees them too, and before finished_,
    // which may ask for the result.
    lane.finished.store(true, std::memory_order_release);
    if (finished_) finished_();
  });
}

// The slower lane counts: with 3072 and 2048 bytes taken in, this gives 2048.
std::uint64_t FileDigesting::BytesDigested() const {
  return std::min(md5_.bytes.load(std::memory_order_relaxed), sha1_.bytes.load(std::memory_order_relaxed));
}

// A lane already joined or never started is skipped, so the destructor can wait again after its
// owner did.
void FileDigesting::Wait() {
  if (md5_.thread.joinable()) md5_.thread.join();
  if (sha1_.thread.joinable()) sha1_.thread.join();
}

FileDigests BothDigestsOfFile(const std::string& name, std::uint32_t pieceSize) {
  FileDigesting digesting(name, pieceSize, {});
  digesting.Wait();
  return {digesting.Md5(), digesting.Sha1()};
}
