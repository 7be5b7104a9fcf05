// The block buffering of a Merkle-Damgård engine, written once for MD5 and
// SHA-1: feeding bytes in pieces of any size, padding the message and
// appending its length, and clearing the context. A Context holds
// `state` (the chaining value), `buffer` (64 bytes: the start of the block
// not yet complete), `bufferedCount` (0 to 63 between calls) and
// `processedLength` (the bytes compressed so far, in whole blocks), in
// whatever order and width its engine fixes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Absorbs `count` bytes of `data`. A buffered block is completed first and
// compressed by `transform(context, block)`, which also counts it in
// processedLength; the whole blocks after it go to `blocks(state, data,
// blocksCount)` in one call, straight from the caller's memory; the rest
// is buffered. Nothing is read when `count` is 0.
template <typename Context, typename Transform, typename Blocks>
void FeedBlocks(Context& context, const void* data, std::uint32_t count, Transform transform, Blocks blocks) {
  if (count == 0) return;
  auto* bytes = static_cast<const std::uint8_t*>(data);

  if (context.bufferedCount > 0) {
    const std::uint32_t room = 64 - static_cast<std::uint32_t>(context.bufferedCount);
    const std::uint32_t k = count < room ? count : room;
    std::memcpy(context.buffer + context.bufferedCount, bytes, k);
    context.bufferedCount += k;
    bytes += k;
    count -= k;
    if (context.bufferedCount == 64) {
      transform(context, context.buffer);
      context.bufferedCount = 0;
    }
  }

  if (const std::uint32_t whole = count / 64; whole > 0) {
    blocks(context.state, bytes, whole);
    context.processedLength += std::uint64_t{whole} * 64;
    bytes += std::size_t{whole} * 64;
    count %= 64;
  }

  if (count > 0) {
    std::memcpy(context.buffer, bytes, count);
    context.bufferedCount = count;
  }
}

// Ends the message: one byte 0x80 and zeros up to 8 bytes before the end of
// a block, then the message's length in bits, written into 8 bytes by
// `storeLength(bytes, bits)` in the engine's byte order; all of it through
// `feed(context, data, count)`, which completes and compresses the last
// block.
template <typename Context, typename Feed, typename StoreLength>
void PadWithLength(Context& context, Feed feed, StoreLength storeLength) {
  static constexpr std::uint8_t kPadding[64] = {0x80};
  const std::uint64_t bitLength = (context.processedLength + context.bufferedCount) * 8;
  const auto held = static_cast<std::uint32_t>(context.bufferedCount);
  feed(context, kPadding, held < 56 ? 56 - held : 120 - held);
  std::uint8_t lengthBytes[8];
  storeLength(lengthBytes, bitLength);
  feed(context, lengthBytes, 8);
}

// Clears the whole context. It holds caller memory that may have seen
// message bytes; the volatile writes keep the compiler from dropping the
// clear as a dead store.
template <typename Context>
void ClearContext(Context& context) {
  auto* bytes = reinterpret_cast<volatile unsigned char*>(&context);
  for (std::size_t i = 0; i < sizeof context; ++i) bytes[i] = 0;
}
