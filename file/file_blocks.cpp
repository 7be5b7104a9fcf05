#include "file/file_blocks.h"

#include <algorithm>
#include <stdexcept>

namespace {

// How much the reading thread reads at a time, and into how many buffers.
constexpr std::size_t kReadAheadBytes = 1024 * 1024;
constexpr int kReadAheadSlots = 2;

}  // namespace

std::size_t ReadAheadChunkSize(std::uint32_t blockSize) {
  return std::size_t{blockSize} * std::max<std::size_t>(1, kReadAheadBytes / blockSize);
}

ReadAhead ReadAheadOf(std::shared_ptr<ReadOnlyFile> file, std::uint32_t blockSize, int consumers) {
  return ReadAhead(
      [file = std::move(file)](std::uint8_t* into, std::size_t size, const std::stop_token& stop) {
        return file->Read(into, size, stop);
      },
      ReadAheadChunkSize(blockSize), consumers, kReadAheadSlots);
}

void ServeBlocks(ReadAhead& ahead, int consumer, std::uint32_t blockSize, const BlockSink& sink,
                 std::atomic<std::uint64_t>* served) {
  for (;;) {
    const ReadAhead::Chunk chunk = ahead.Next(consumer);
    std::size_t at = 0;
    for (; chunk.size - at >= blockSize; at += blockSize) sink(chunk.data + at, blockSize);
    const bool last = chunk.size < ahead.ChunkSize();
    // The data has ended in this chunk: what is left of it, perhaps
    // nothing, is the last and short read (fewer than blockSize bytes, so
    // it fits the count).
    if (last) sink(chunk.data + at, static_cast<std::uint32_t>(chunk.size - at));
    if (served) served->fetch_add(chunk.size, std::memory_order_relaxed);
    if (last) return;
  }
}

void ReadFileBlocks(const std::string& name, std::uint32_t blockSize, const BlockSink& sink) {
  if (blockSize == 0) throw std::invalid_argument("ReadFileBlocks: block size must be at least 1");
  ReadAhead ahead = ReadAheadOf(std::make_shared<ReadOnlyFile>(name), blockSize, 1);
  ServeBlocks(ahead, 0, blockSize, sink);
}
