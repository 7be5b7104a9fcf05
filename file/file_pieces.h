// Reading a named file from start to end in pieces. A piece is what the
// reading hands on to a digest at a time (1 KiB for the window); a read is
// a call to the system, which fills a chunk of many pieces; a block is the
// 64 bytes an engine compresses.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "file/file_io_error.h"
#include "file/read_ahead.h"
#include "file/read_only_file.h"

// Receives the bytes of one piece: count is pieceSize for every piece but
// the last, which is shorter and may be empty.
using PieceSink = std::function<void(const std::uint8_t* data, std::uint32_t count)>;

// Opens the file `name` as ReadOnlyFile describes, and hands its bytes to
// sink in pieces of pieceSize bytes, until a piece holds fewer: a file whose
// length is a multiple of pieceSize, the empty file included, ends with a
// piece of 0 bytes. Every piece is full unless the data has ended in it,
// however little each system read returns. The pieces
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
