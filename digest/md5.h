// MD5 message digest (RFC 1321) over a byte stream fed in pieces of any size.
//
// The caller owns the context. Calling order: Md5Start, any number of Md5Feed,
// one Md5Finish; a finished context is zero in every field and must be
// started again before it is reused. Feeding or finishing a context that was
// never started is not allowed. No operation fails, allocates or keeps a
// pointer to the caller's data after it returns; separate contexts may be used
// from separate threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "digest/paths.h"

// The 16 digest bytes: A, B, C and D, each least significant byte first.
using Md5Digest = std::array<std::uint8_t, 16>;

struct Md5Context {
  std::uint32_t state[4];          // A, B, C, D: the chaining value
  std::uint64_t bufferedCount;     // bytes held in buffer, 0 to 63 between calls
  std::uint8_t buffer[64];         // the start of the block not yet complete
  std::uint64_t processedLength;   // bytes compressed so far, in whole blocks
};

// Clears the whole context, then loads the initial chaining value.
void Md5Start(Md5Context& context);

// Absorbs count bytes from data. data may be null when count is 0; then
// nothing is read and nothing changes. Whole 64-byte blocks are transformed
// straight from data; only an incomplete first or last block is copied.
void Md5Feed(Md5Context& context, const void* data, std::uint32_t count);

// Appends the padding and the message length, writes the digest and clears
// the whole context to zero.
void Md5Finish(Md5Context& context, Md5Digest& digest);

// Compresses one 64-byte block into the chaining value and counts it in
// processedLength. Only Md5Feed calls it.
void Md5Transform(Md5Context& context, const std::uint8_t* block);

// The 32-character lowercase hexadecimal text of a digest.
std::string Md5ToHex(const Md5Digest& digest);

// The portable path: the block function of RFC 1321 in plain C++, which
// runs anywhere.
void Md5BlocksPortable(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count);
inline constexpr Md5Path kPortableMd5Path{Md5BlocksPortable, "portable"};
