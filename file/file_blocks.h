// Reading a named file from start to end in blocks, the way the whole-file
// digests consume it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "file/file_io_error.h"
#include "file/read_ahead.h"
#include "file/read_only_file.h"

// Receives the bytes of one read: count is blockSize for every read but the
// last, which is shorter and may be empty.
using BlockSink = std::function<void(const std::uint8_t* data, std::uint32_t count)>;

// Opens the file `name` as ReadOnlyFile describes, reads it in reads of
// blockSize bytes and hands each to sink, until a read returns fewer than
// blockSize bytes: a file whose length is a multiple of blockSize, the empty
// file included, ends with a read of 0 bytes. A read fills its block unless
// the data has ended, however little each system read returns. The blocks
// are served from a few chunks of a whole number of blocks, read into
// buffers that a thread of the call's own fills again while sink works;
// sink is called on the calling thread.
//
// Throws FileIoError when the open or a read fails, std::system_error when
// the reading thread cannot be started, std::invalid_argument when blockSize
// is 0, and passes on whatever sink throws. Whatever ends the call, the file
// is closed and the chunks released before it returns.
void ReadFileBlocks(const std::string& name, std::uint32_t blockSize, const BlockSink& sink);

// What the reading thread reads at a time for blocks of blockSize: a whole
// number of blocks, so that no block straddles two chunks, and at least one.
std::size_t ReadAheadChunkSize(std::uint32_t blockSize);

// Reads `file` ahead into chunks of ReadAheadChunkSize(blockSize) for
// `consumers` consumers. The reading holds the file until its last read has
// returned, which may be after the ReadAhead has gone.
ReadAhead ReadAheadOf(std::shared_ptr<ReadOnlyFile> file, std::uint32_t blockSize, int consumers);

// Hands the chunks that consumer `consumer` takes from `ahead` to sink in
// blocks of blockSize, as ReadFileBlocks does, until the data ends. After
// each chunk, adds its bytes to *served when that is given.
void ServeBlocks(ReadAhead& ahead, int consumer, std::uint32_t blockSize, const BlockSink& sink,
                 std::atomic<std::uint64_t>* served = nullptr);
