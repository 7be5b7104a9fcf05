#include "digest/md5.h"

#include <utility>

#include "digest/block_buffer.h"
#include "digest/force_inline.h"
#include "digest/hex_text.h"
#include "digest/md5_tables.h"
#include "digest/path_choice.h"

namespace {

std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

std::uint32_t LoadLe32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

void StoreLe32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Operation i: a = b + ((a + f(b, c, d) + x[k] + T[i]) <<< s), with f the
// round's auxiliary function. The four words stay in place in v and their
// names rotate: at operation i, a is v[(64 - i) % 4], b the next one, and so
// on. Each function is written so that the work waiting for b, the word the
// previous operation has just produced, is as short as possible; all give the
// values of the standard.
template <int i>
void Operation(std::uint32_t (&v)[4], const std::uint32_t (&x)[16]) {
  constexpr int a = (64 - i) % 4, b = (65 - i) % 4, c = (66 - i) % 4, d = (67 - i) % 4;
  const std::uint32_t sum = v[a] + x[Md5MessageIndex(i)] + kMd5Constants[i];
  std::uint32_t mixed;
  if constexpr (i < 16) {
    mixed = sum + (v[d] ^ (v[b] & (v[c] ^ v[d])));  // F = (b AND c) OR (NOT b AND d)
  } else if constexpr (i < 32) {
    // G = (b AND d) OR (c AND NOT d): the two terms share no bit, so they are
    // added one at a time and only the second waits for b.
    mixed = sum + (v[c] & ~v[d]) + (v[b] & v[d]);
  } else if constexpr (i < 48) {
    mixed = sum + (v[b] ^ v[c] ^ v[d]);  // H
  } else {
    mixed = sum + (v[c] ^ (v[b] | ~v[d]));  // I
  }
  v[a] = v[b] + Rotl(mixed, kMd5Shifts[i]);
}

// Inlined into the block loop so that the four words stay in registers from
// block to block: called, it passed them through memory, and the load of a
// vector from four separate word stores cannot be forwarded, which cost about
// 25 cycles a block (314 against 289, on a chain of 288).
template <std::size_t... I>
ULVO_FORCE_INLINE void AllOperations(std::index_sequence<I...>, std::uint32_t (&v)[4], const std::uint32_t (&x)[16]) {
  (Operation<static_cast<int>(I)>(v, x), ...);
}

// The message length, least significant byte first.
void StoreLe64(std::uint8_t* p, std::uint64_t v) {
  StoreLe32(p, static_cast<std::uint32_t>(v));
  StoreLe32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

}  // namespace

void Md5Start(Md5Context& context) {
  ClearContext(context);
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
}

void Md5BlocksPortable(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  for (; count > 0; --count, blocks += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLe32(blocks + 4 * i);
    std::uint32_t v[4] = {state[0], state[1], state[2], state[3]};
    AllOperations(std::make_index_sequence<64>{}, v, x);
    for (int i = 0; i < 4; ++i) state[i] += v[i];
  }
}

void Md5Transform(Md5Context& context, const std::uint8_t* block) {
  ActiveMd5Blocks()(context.state, block, 1);
  context.processedLength += 64;
}

void Md5Feed(Md5Context& context, const void* data, std::uint32_t count) {
  FeedBlocks(context, data, count, Md5Transform, ActiveMd5Blocks());
}

void Md5Finish(Md5Context& context, Md5Digest& digest) {
  PadWithLength(context, Md5Feed, StoreLe64);
  for (int i = 0; i < 4; ++i) StoreLe32(digest.data() + 4 * i, context.state[i]);
  ClearContext(context);
}

std::string Md5ToHex(const Md5Digest& digest) { return HexText(digest); }
