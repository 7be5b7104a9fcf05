// Reading a named file from start to end in pieces: what one read hands on
// to the digests (1 KiB for the window), as opposed to the 64-byte block an
// engine compresses.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "file/file_io_error.h"
#include "file/read_ahead.h"
#include "file/read_only_file.h"

// Receives the bytes of one read: count is pieceSize for every read but the
// last, which is shorter and may be empty.
using PieceSink = std::function<void(const std::uint8_t* data, std::uint32_t count)>;

// Opens the file `name` as ReadOnlyFile describes, reads it in reads of
// pieceSize bytes and hands each to sink, until a read returns fewer than
// pieceSize bytes: a file whose length is a multiple of pieceSize, the empty
// file included, ends with a read of 0 bytes. A read fills its piece unless
// the data has ended, however little each system read returns. The pieces
// are served from a few chunks of a whole number of pieces, read into
// buffers that a thread of the call's own fills again while sink works;
// sink is called on the calling thread.
//
// Throws FileIoError when the open or a read fails, std::system_error when
// the reading thread cannot be started, std::invalid_argument when pieceSize
// is 0, and passes on whatever sink throws. Whatever ends the call, the file
// is closed and the chunks released before it returns.
void ReadFilePieces(const std::string& name, std::uint32_t pieceSize, const PieceSink& sink);

// What the reading thread reads at a time for pieces of pieceSize: a whole
// number of pieces, so that no piece straddles two chunks, and at least one.
// Throws std::invalid_argument for a pieceSize of 0.
std::size_t ReadAheadChunkSize(std::uint32_t pieceSize);

// Reads `file` ahead into chunks of ReadAheadChunkSize(pieceSize) for
// `consumers` consumers. The reading holds the file until its last read has
// returned, which may be after the ReadAhead has gone.
ReadAhead ReadAheadOf(std::shared_ptr<ReadOnlyFile> file, std::uint32_t pieceSize, int consumers);

// Hands the chunks that consumer `consumer` takes from `ahead` to sink in
// pieces of pieceSize, as ReadFilePieces does, until the data ends. After
// each chunk, adds its bytes to *served when that is given.
void ServePieces(ReadAhead& ahead, int consumer, std::uint32_t pieceSize, const PieceSink& sink,
                 std::atomic<std::uint64_t>* served = nullptr);
