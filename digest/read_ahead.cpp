#include "digest/read_ahead.h"

#include <utility>

ReadAhead::ReadAhead(ReadFunction read, std::size_t chunkSize)
    : read_(std::move(read)), chunkSize_(chunkSize) {
  for (Slot& slot : slots_) slot.bytes = std::make_unique<std::uint8_t[]>(chunkSize_);
  reader_ = std::jthread([this](std::stop_token stop) { ReadAll(std::move(stop)); });
}

void ReadAhead::ReadAll(std::stop_token stop) {
  for (int index = 0;; index ^= 1) {
    Slot& slot = slots_[index];
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, stop, [&slot] { return !slot.filled; });
      // Once the caller has gone, nothing more is read, free slot or not.
      if (stop.stop_requested()) return;
    }
    // The slot belongs to this thread until it is marked filled.
    Fill(slot);
    const bool last = slot.failure || slot.size < chunkSize_;
    {
      std::lock_guard lock(mutex_);
      slot.filled = true;
    }
    changed_.notify_all();
    if (last) return;
  }
}

// A system read may return less than asked for: read on until the chunk is
// full or the data has ended, so that only the last chunk is short.
void ReadAhead::Fill(Slot& slot) {
  slot.size = 0;
  try {
    while (slot.size < chunkSize_) {
      const std::size_t n = read_(slot.bytes.get() + slot.size, chunkSize_ - slot.size);
      if (n == 0) break;
      slot.size += n;
    }
  } catch (...) {
    slot.failure = std::current_exception();
  }
}

ReadAhead::Chunk ReadAhead::Next() {
  Slot& slot = slots_[next_];
  {
    std::unique_lock lock(mutex_);
    if (holding_) {
      // The chunk handed out last is done with; its slot may be refilled.
      slots_[next_ ^ 1].filled = false;
      changed_.notify_all();
    }
    changed_.wait(lock, [&slot] { return slot.filled; });
  }
  holding_ = true;
  next_ ^= 1;
  if (slot.failure) std::rethrow_exception(slot.failure);
  return {slot.bytes.get(), slot.size};
}
