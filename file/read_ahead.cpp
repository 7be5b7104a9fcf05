#include "file/read_ahead.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

struct ReadAhead::Shared {
  struct Slot {
    // Made when a chunk is first read into it: a small file needs one.
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    std::exception_ptr failure;
    std::int64_t sequence = -1;  // the number of the chunk it holds
    int pending = 0;             // consumers that have not handed it back
  };
  struct Consumer {
    std::int64_t next = 0;  // the chunk it takes next
    bool holding = false;   // whether it holds chunk next - 1
  };

  Shared(ReadFunction function, std::size_t bytes, int consumerTotal, int slotTotal)
      : read(std::move(function)),
        chunkSize(bytes),
        consumerCount(consumerTotal),
        slots(static_cast<std::size_t>(slotTotal)),
        consumers(static_cast<std::size_t>(consumerTotal)) {}

  Slot& SlotOf(std::int64_t number) { return slots[static_cast<std::size_t>(number) % slots.size()]; }
  void Fill(Slot& slot);
  std::size_t ReadUnlessStopped(std::uint8_t* into, std::size_t size);

  const ReadFunction read;
  const std::size_t chunkSize;
  const int consumerCount;
  std::vector<Slot> slots;
  std::vector<Consumer> consumers;
  std::mutex mutex;
  std::condition_variable changed;
  bool stopped = false;
  // Whether the reading thread is inside `read`, where it may stay.
  bool reading = false;
  std::exception_ptr stopReason;
  std::stop_source stop;
};

ReadAhead::ReadAhead(ReadFunction read, std::size_t chunkSize, int consumers, int slots)
    : shared_(std::make_shared<Shared>(std::move(read), chunkSize, consumers, slots)),
      reader_([shared = shared_] { ReadAll(shared); }, Party::FileSystem) {}

ReadAhead::~ReadAhead() {
  Stop();
  bool inRead;
  {
    std::lock_guard lock(shared_->mutex);
    // Once stopped, the reading thread starts no read: out of one, it is
    // about to end.
    inRead = shared_->reading;
  }
  if (!inRead) reader_.Wait();
}

std::size_t ReadAhead::ChunkSize() const { return shared_->chunkSize; }

void ReadAhead::Stop(std::exception_ptr why) {
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->stopped) shared_->stopReason = std::move(why);
    shared_->stopped = true;
  }
  shared_->stop.request_stop();
  shared_->changed.notify_all();
}

void ReadAhead::ReadAll(const std::shared_ptr<Shared>& shared) {
  for (std::int64_t number = 0;; ++number) {
    Shared::Slot& slot = shared->SlotOf(number);
    {
      std::unique_lock lock(shared->mutex);
      // Waiting on `stopped`, not on a stop token: a wait on the token
      // registers a stop callback, and with MinGW's libstdc++ (GCC 12) its
      // destructor, left waiting for a callback that Stop ran just as the
      // wait returned, slept for ever on its semaphore with this lock held.
      shared->changed.wait(lock, [&] { return shared->stopped || slot.pending == 0; });
      // Once the consumers have gone, nothing more is read, free slot or not.
      if (shared->stopped) return;
    }
    // The slot belongs to this thread until it is handed out.
    shared->Fill(slot);
    const bool last = slot.failure || slot.size < shared->chunkSize;
    {
      std::lock_guard lock(shared->mutex);
      slot.sequence = number;
      slot.pending = shared->consumerCount;
    }
    shared->changed.notify_all();
    if (last) return;
  }
}

// A system read may return less than asked for: read on until the chunk is
// full or the data has ended, so that only the last chunk is short. The
// bytes go straight into the buffer the consumers read.
void ReadAhead::Shared::Fill(Slot& slot) {
  slot.size = 0;
  try {
    if (!slot.bytes) slot.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(chunkSize);
    while (slot.size < chunkSize) {
      const std::size_t n = ReadUnlessStopped(slot.bytes.get() + slot.size, chunkSize - slot.size);
      if (n == 0) break;
      slot.size += n;
    }
  } catch (...) {
    slot.failure = std::current_exception();
  }
}

// One read, marked as under way so that the owner knows not to wait for it;
// none starts once the reading has been stopped.
std::size_t ReadAhead::Shared::ReadUnlessStopped(std::uint8_t* into, std::size_t size) {
  {
    std::lock_guard lock(mutex);
    if (stopped) throw ReadingStopped();
    reading = true;
  }
  struct Done {
    Shared& shared;
    ~Done() {
      std::lock_guard lock(shared.mutex);
      shared.reading = false;
    }
  } done{*this};
  return read(into, size, stop.get_token());
}

ReadAhead::Chunk ReadAhead::Next(int consumer) {
  Shared& shared = *shared_;
  Shared::Consumer& me = shared.consumers[static_cast<std::size_t>(consumer)];
  Shared::Slot& slot = shared.SlotOf(me.next);
  {
    std::unique_lock lock(shared.mutex);
    if (me.holding) {
      // The chunk handed out last is done with; once every consumer is, its
      // slot may be filled again.
      if (--shared.SlotOf(me.next - 1).pending == 0) shared.changed.notify_all();
      me.holding = false;
    }
    shared.changed.wait(lock, [&] { return shared.stopped || slot.sequence == me.next; });
    if (shared.stopped) {
      if (shared.stopReason) std::rethrow_exception(shared.stopReason);
      throw ReadingStopped();
    }
  }
  me.holding = true;
  ++me.next;
  if (slot.failure) std::rethrow_exception(slot.failure);
  return {slot.bytes.get(), slot.size};
}
