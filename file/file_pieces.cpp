#include "file/file_pieces.h"

#include <algorithm>
#include <stdexcept>

namespace {

// How much the reading thread reads at a time, and into how many buffers.
constexpr std::size_t kReadAheadBytes = 1024 * 1024;
constexpr int kReadAheadSlots = 2;

}  // namespace

std::size_t ReadAheadChunkSize(std::uint32_t pieceSize) {
  if (pieceSize == 0) throw std::invalid_argument("piece size must be at least 1");
  return std::size_t{pieceSize} * std::max<std::size_t>(1, kReadAheadBytes / pieceSize);
}

ReadAhead ReadAheadOf(std::shared_ptr<ReadOnlyFile> file, std::uint32_t pieceSize, int consumers) {
  return ReadAhead(
      [file = std::move(file)](std::uint8_t* into, std::size_t size, const std::stop_token& stop) {
        return file->Read(into, size, stop);
      },
      ReadAheadChunkSize(pieceSize), consumers, kReadAheadSlots);
}

void ServePieces(ReadAhead& ahead, int consumer, std::uint32_t pieceSize, const PieceSink& sink,
                 std::atomic<std::uint64_t>* served) {
  for (;;) {
    const ReadAhead::Chunk chunk = ahead.Next(consumer);
    std::size_t at = 0;
    for (; chunk.size - at >= pieceSize; at += pieceSize) sink(chunk.data + at, pieceSize);
    const bool last = chunk.size < ahead.ChunkSize();
    // The data has ended in this chunk: what is left of it, perhaps
    // nothing, is the last and short read (fewer than pieceSize bytes, so
    // it fits the count).
    if (last) sink(chunk.data + at, static_cast<std::uint32_t>(chunk.size - at));
    if (served) served->fetch_add(chunk.size, std::memory_order_relaxed);
    if (last) return;
  }
}

void ReadFilePieces(const std::string& name, std::uint32_t pieceSize, const PieceSink& sink) {
  ReadAhead ahead = ReadAheadOf(std::make_shared<ReadOnlyFile>(name), pieceSize, 1);
  ServePieces(ahead, 0, pieceSize, sink);
}
