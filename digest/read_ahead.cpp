#include "digest/read_ahead.h"

#include <utility>

ReadAhead::ReadAhead(ReadFunction read, std::size_t chunkSize, int consumers, int slots, MapFunction map)
    : read_(std::move(read)),
      map_(std::move(map)),
      chunkSize_(chunkSize),
      consumerCount_(consumers),
      slots_(static_cast<std::size_t>(slots)),
      consumers_(static_cast<std::size_t>(consumers)) {
  reader_ = std::jthread([this](std::stop_token stop) { ReadAll(std::move(stop)); });
}

ReadAhead::~ReadAhead() { Stop(); }

void ReadAhead::Stop(std::exception_ptr why) {
  {
    std::lock_guard lock(mutex_);
    if (!stopped_) stopReason_ = std::move(why);
    stopped_ = true;
  }
  reader_.request_stop();
  changed_.notify_all();
}

void ReadAhead::ReadAll(std::stop_token stop) {
  for (std::int64_t number = 0;; ++number) {
    Slot& slot = slots_[static_cast<std::size_t>(number) % slots_.size()];
    {
      std::unique_lock lock(mutex_);
      // Waiting on stopped_, not on the stop token: a wait on the token
      // registers a stop callback, and with MinGW's libstdc++ (GCC 12) its
      // destructor, left waiting for a callback that Stop ran just as the
      // wait returned, slept for ever on its semaphore with this lock held.
      changed_.wait(lock, [this, &slot] { return stopped_ || slot.pending == 0; });
      // Once the consumers have gone, nothing more is read, free slot or not.
      if (stopped_) return;
    }
    // The slot belongs to this thread until it is handed out.
    Fill(slot, stop);
    const bool last = slot.failure || slot.size < chunkSize_;
    {
      std::lock_guard lock(mutex_);
      slot.sequence = number;
      slot.pending = consumerCount_;
    }
    changed_.notify_all();
    if (last) return;
  }
}

// A system read may return less than asked for: read on until the chunk is
// full or the data has ended, so that only the last chunk is short.
void ReadAhead::Fill(Slot& slot, const std::stop_token& stop) {
  // Every consumer is done with the chunk the slot held: its view goes.
  slot.view.reset();
  slot.size = 0;
  try {
    if (stop.stop_requested()) throw ReadingStopped();
    if (map_ && (slot.view = map_(chunkSize_))) {
      slot.data = slot.view->Data();
      slot.size = slot.view->Size();
      return;
    }
    if (!slot.bytes) slot.bytes = std::make_unique<std::uint8_t[]>(chunkSize_);
    slot.data = slot.bytes.get();
    while (slot.size < chunkSize_) {
      if (stop.stop_requested()) throw ReadingStopped();
      const std::size_t n = read_(slot.bytes.get() + slot.size, chunkSize_ - slot.size, stop);
      if (n == 0) break;
      slot.size += n;
    }
  } catch (...) {
    slot.failure = std::current_exception();
  }
}

ReadAhead::Chunk ReadAhead::Next(int consumer) {
  Consumer& me = consumers_[static_cast<std::size_t>(consumer)];
  const auto slotOf = [this](std::int64_t number) -> Slot& {
    return slots_[static_cast<std::size_t>(number) % slots_.size()];
  };
  Slot& slot = slotOf(me.next);
  {
    std::unique_lock lock(mutex_);
    if (me.holding) {
      // The chunk handed out last is done with; once every consumer is, its
      // slot may be filled again.
      if (--slotOf(me.next - 1).pending == 0) changed_.notify_all();
      me.holding = false;
    }
    changed_.wait(lock, [&] { return stopped_ || slot.sequence == me.next; });
    if (stopped_) {
      if (stopReason_) std::rethrow_exception(stopReason_);
      throw ReadingStopped();
    }
  }
  me.holding = true;
  ++me.next;
  if (slot.failure) std::rethrow_exception(slot.failure);
  return {slot.data, slot.size, slot.view.get()};
}
