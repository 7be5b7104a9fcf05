// SHA-1 message digest (FIPS 180-1) over a byte stream fed in pieces of any
// size.
//
// The caller owns the context. Calling order: Sha1Start, any number of
// Sha1Feed, one Sha1Finish; a finished context is zero in every field and must
// be started again before it is reused. Feeding or finishing a context that
// was never started is not allowed. No operation fails, allocates or keeps a
// pointer to the caller's data after it returns; separate contexts may be used
// from separate threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "digest/paths.h"

// The 20 digest bytes: H0 to H4, each most significant byte first.
using Sha1Digest = std::array<std::uint8_t, 20>;

struct Sha1Context {
  std::uint32_t state[5];          // H0 to H4: the chaining value
  std::uint8_t buffer[64];         // the start of the block not yet complete
  std::uint32_t bufferedCount;     // bytes held in buffer, 0 to 63 between calls
  std::uint64_t processedLength;   // bytes compressed so far, in whole blocks
};

// Clears the whole context, then loads the initial chaining value.
void Sha1Start(Sha1Context& context);

// Absorbs count bytes from data. data may be null when count is 0; then
// nothing is read and nothing changes. Whole 64-byte blocks are compressed
// straight from data; only an incomplete first or last block is copied.
void Sha1Feed(Sha1Context& context, const void* data, std::uint32_t count);

// Appends the padding and the message length, writes the digest and clears
// the whole context to zero.
void Sha1Finish(Sha1Context& context, Sha1Digest& digest);

// Compresses one 64-byte block into the chaining value and counts it in
// processedLength. Only Sha1Feed calls it.
void Sha1Transform(Sha1Context& context, const std::uint8_t* block);

// The 40-character lowercase hexadecimal text of a digest.
std::string Sha1ToHex(const Sha1Digest& digest);

// The portable path: the compression function of FIPS 180-1 in plain C++,
// which runs anywhere.
void Sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
inline constexpr Sha1Path kPortableSha1Path{Sha1BlocksPortable, "portable"};
