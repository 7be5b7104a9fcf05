#include "file/read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kChunk = 64;

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

// Waits until whatever held `watched` has let it go: a read function, with
// what it captured, goes once both its ReadAhead and the reading thread have.
void AwaitLetGo(const std::weak_ptr<void>& watched) {
  while (!watched.expired()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A source that hands out `data` at most `piece` bytes per read.
ReadAhead::ReadFunction PiecesOf(const std::vector<std::uint8_t>& data, std::size_t piece) {
  return [&data, piece, at = std::size_t{0}](std::uint8_t* into, std::size_t size, const std::stop_token&) mutable {
    const std::size_t n = std::min({size, piece, data.size() - at});
    std::copy_n(data.data() + at, n, into);
    at += n;
    return n;
  };
}

TEST(ReadAhead, ChunksAreFullUntilTheDataEndsAndCarryEveryByteInOrder) {
  struct Case {
    std::size_t size, piece;
    std::vector<std::size_t> chunks;
  };
  const Case cases[] = {
      {0, kChunk, {0}},
      {1, kChunk, {1}},
      {kChunk - 1, 5, {kChunk - 1}},
      {kChunk, kChunk, {kChunk, 0}},  // a whole last chunk is followed by an empty one
      {kChunk + 1, 3, {kChunk, 1}},
      {5 * kChunk, 1000, {kChunk, kChunk, kChunk, kChunk, kChunk, 0}},
      {5 * kChunk + 17, 7, {kChunk, kChunk, kChunk, kChunk, kChunk, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes read " << c.piece << " at a time");
    const std::vector<std::uint8_t> data = Pattern(c.size);
    ReadAhead ahead(PiecesOf(data, c.piece), kChunk);
    std::vector<std::uint8_t> received;
    std::vector<std::size_t> sizes;
    for (;;) {
      const ReadAhead::Chunk chunk = ahead.Next(0);
      received.insert(received.end(), chunk.data, chunk.data + chunk.size);
      sizes.push_back(chunk.size);
      if (chunk.size < kChunk) break;
    }
    EXPECT_EQ(sizes, c.chunks);
    EXPECT_EQ(received, data);
  }
}

TEST(ReadAhead, AFailedReadIsThrownAfterTheChunksReadBeforeIt) {
  const std::vector<std::uint8_t> data = Pattern(3 * kChunk);
  ReadAhead ahead(
      [&data, at = std::size_t{0}](std::uint8_t* into, std::size_t size, const std::stop_token&) mutable -> std::size_t {
        if (at == 2 * kChunk + 10) throw std::runtime_error("disk gone");
        const std::size_t n = std::min<std::size_t>(size, 10);
        std::copy_n(data.data() + at, n, into);
        at += n;
        return n;
      },
      kChunk);
  for (int i = 0; i < 2; ++i) {
    const ReadAhead::Chunk chunk = ahead.Next(0);
    ASSERT_EQ(chunk.size, kChunk);
    EXPECT_EQ(0, std::memcmp(chunk.data, data.data() + i * kChunk, kChunk));
  }
  EXPECT_THROW(
      {
        try {
          ahead.Next(0);
        } catch (const std::runtime_error& failure) {
          EXPECT_STREQ(failure.what(), "disk gone");
          throw;
        }
      },
      std::runtime_error);
}

// A caller that gives up in mid-stream (its consumer failed) must not leave
// the reader running through the rest of a long file, nor hang in the wait.
// The count is the read function's own: a read in progress when the
// ReadAhead goes may end after it.
TEST(ReadAhead, GivingUpStopsTheReaderAtOnce) {
  const auto bytesRead = std::make_shared<std::atomic<std::size_t>>(0);
  {
    ReadAhead ahead(
        [bytesRead](std::uint8_t* into, std::size_t size, const std::stop_token&) {
          std::memset(into, 0xab, size);
          *bytesRead += size;
          return size;  // an endless source
        },
        kChunk);
    EXPECT_EQ(ahead.Next(0).size, kChunk);
  }
  // The chunk handed out, and at most the one read behind it.
  EXPECT_LE(bytesRead->load(), 2 * kChunk);
}

// A read that does not come back (a disk that stopped answering): the
// ReadAhead goes at once all the same, and the reading thread, once the
// read returns, reads nothing more and lets go of the read function.
TEST(ReadAhead, AReadThatNeverReturnsIsNotWaitedFor) {
  struct Disk {
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool answering = false;
  };
  auto disk = std::make_shared<Disk>();
  const auto reads = std::make_shared<std::atomic<int>>(0);
  {
    ReadAhead ahead(
        [disk, reads](std::uint8_t* into, std::size_t size, const std::stop_token&) {
          ++*reads;
          std::unique_lock lock(disk->mutex);
          disk->reading = true;
          disk->changed.notify_all();
          disk->changed.wait(lock, [&] { return disk->answering; });
          std::memset(into, 0x11, size);
          return size;
        },
        kChunk, 2);
    std::unique_lock lock(disk->mutex);
    disk->changed.wait(lock, [&] { return disk->reading; });
  }  // gone while its read waits
  {
    std::lock_guard lock(disk->mutex);
    disk->answering = true;
    disk->changed.notify_all();
  }
  // The read function, and the disk it holds, go with the reading thread,
  // which starts no second read.
  const std::weak_ptr<void> watched = disk;
  disk.reset();
  AwaitLetGo(watched);
  EXPECT_EQ(reads->load(), 1);
}

// Two consumers on threads of their own, one far slower than the other: each
// gets every chunk in order, and no chunk is overwritten while the slow one
// still works on it.
TEST(ReadAhead, EveryConsumerGetsEveryChunkInOrder) {
  const std::vector<std::uint8_t> data = Pattern(40 * kChunk + 5);
  ReadAhead ahead(PiecesOf(data, 13), kChunk, 2);
  std::vector<std::uint8_t> received[2];
  const auto consume = [&](int consumer, bool slow) {
    for (;;) {
      const ReadAhead::Chunk chunk = ahead.Next(consumer);
      const std::vector<std::uint8_t> copy(chunk.data, chunk.data + chunk.size);
      if (slow) std::this_thread::sleep_for(std::chrono::microseconds(200));
      // the chunk is still what it was when it was handed out
      ASSERT_TRUE(std::equal(copy.begin(), copy.end(), chunk.data));
      received[consumer].insert(received[consumer].end(), copy.begin(), copy.end());
      if (chunk.size < kChunk) return;
    }
  };
  std::thread fast(consume, 0, false);
  consume(1, true);
  fast.join();
  EXPECT_EQ(received[0], data);
  EXPECT_EQ(received[1], data);
}

// Stopping wakes a consumer that waits for a chunk, and a read that waits
// for data that never comes (a pipe whose writer goes on) gives up.
// The read owns what it uses and the test waits for the reading thread to
// let go of it: a reader still unwinding from its stop while the process
// ends is cut off in mid-throw under an emulator ("terminate called").
TEST(ReadAhead, StopEndsWaitingConsumersAndReads) {
  auto reading = std::make_shared<std::atomic<bool>>(false);
  const std::weak_ptr<void> watched = reading;
  {
    ReadAhead ahead(
        [reading](std::uint8_t*, std::size_t, const std::stop_token& stop) -> std::size_t {
          *reading = true;
          while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          throw ReadingStopped();
        },
        kChunk, 2);
    std::thread waiting([&] { EXPECT_THROW(ahead.Next(1), ReadingStopped); });
    while (!*reading) std::this_thread::yield();
    ahead.Stop();
    waiting.join();
    EXPECT_THROW(ahead.Next(0), ReadingStopped);
  }
  reading.reset();
  AwaitLetGo(watched);
}

// A slow source gives a chunk a little at a time: a stop that comes while a
// chunk is being filled ends the reading there, not after the rest of the
// chunk (a pipe's writer may take minutes to send it).
TEST(ReadAhead, StopIsHeededBetweenTheReadsThatFillAChunk) {
  const auto reads = std::make_shared<std::atomic<int>>(0);
  auto held = std::make_shared<int>();
  const std::weak_ptr<void> watched = held;
  {
    ReadAhead ahead(
        [reads, held](std::uint8_t* into, std::size_t, const std::stop_token& stop) -> std::size_t {
          // The fifth read of the first chunk lasts until the stop.
          if (++*reads == 5)
            while (!stop.stop_requested()) std::this_thread::yield();
          *into = 0x42;
          return 1;
        },
        kChunk);
    held.reset();
    while (*reads < 5) std::this_thread::yield();
    ahead.Stop();
    EXPECT_THROW(ahead.Next(0), ReadingStopped);
  }
  AwaitLetGo(watched);  // the reading thread has ended
  EXPECT_EQ(reads->load(), 5) << "the reader went on reading after the stop";
}

// Stop meets the reader at whatever it is doing: waiting for a free slot,
// reading, or handing a chunk out. Every time, the consumers get
// ReadingStopped and the reader ends; a lost wake-up hangs a round.
TEST(ReadAhead, StopAtAnyMomentEndsTheReading) {
  const auto endless = [](std::uint8_t* into, std::size_t size, const std::stop_token&) {
    std::memset(into, 0x5c, size);
    return size;
  };
  for (int round = 0; round < 500; ++round) {
    ReadAhead ahead(endless, kChunk, 2);
    std::thread other([&] { EXPECT_THROW({ for (;;) ahead.Next(1); }, ReadingStopped); });
    for (int taken = 0; taken < round % 4; ++taken) ahead.Next(0);
    ahead.Stop();
    other.join();
    EXPECT_THROW(ahead.Next(0), ReadingStopped);
  }
}

}  // namespace
