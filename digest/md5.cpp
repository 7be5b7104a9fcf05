#include "digest/md5.h"

#include <cstring>

#include "digest/transforms.h"

namespace {

constexpr std::uint8_t kPadding[64] = {0x80};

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

// The four auxiliary functions of RFC 1321, section 3.4. F and G are written
// in the forms with one operation fewer; they give the same values.
// a = b + ((a + f(b, c, d) + x + t) <<< s), where b is the word the previous
// operation has just produced. Every function is written so that the work
// waiting for b is as short as possible; all give the values of the standard.
//
// F(b, c, d) = (b AND c) OR (NOT b AND d), as d XOR (b AND (c XOR d)).
void F(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
       std::uint32_t t, int s) {
  a = b + Rotl(a + x + t + (d ^ (b & (c ^ d))), s);
}
// G(b, c, d) = (b AND d) OR (c AND NOT d): the two terms share no bit, so they
// are added one at a time and only the second waits for b.
void G(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
       std::uint32_t t, int s) {
  a = b + Rotl(a + x + t + (c & ~d) + (b & d), s);
}
void H(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
       std::uint32_t t, int s) {
  a = b + Rotl(a + x + t + (b ^ c ^ d), s);
}
void I(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
       std::uint32_t t, int s) {
  a = b + Rotl(a + x + t + (c ^ (b | ~d)), s);
}

// The context holds caller memory that may have seen message bytes; the
// volatile writes keep the compiler from dropping the clear as a dead store.
void Clear(Md5Context& context) {
  auto* bytes = reinterpret_cast<volatile unsigned char*>(&context);
  for (std::size_t i = 0; i < sizeof context; ++i) bytes[i] = 0;
}

// The block step of RFC 1321, section 3.4, on one 64-byte block.
void Md5Block(std::uint32_t state[4], const std::uint8_t* block) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLe32(block + 4 * i);

  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

  // Round 1.
  F(a, b, c, d, x[0], 0xd76aa478, 7);
  F(d, a, b, c, x[1], 0xe8c7b756, 12);
  F(c, d, a, b, x[2], 0x242070db, 17);
  F(b, c, d, a, x[3], 0xc1bdceee, 22);
  F(a, b, c, d, x[4], 0xf57c0faf, 7);
  F(d, a, b, c, x[5], 0x4787c62a, 12);
  F(c, d, a, b, x[6], 0xa8304613, 17);
  F(b, c, d, a, x[7], 0xfd469501, 22);
  F(a, b, c, d, x[8], 0x698098d8, 7);
  F(d, a, b, c, x[9], 0x8b44f7af, 12);
  F(c, d, a, b, x[10], 0xffff5bb1, 17);
  F(b, c, d, a, x[11], 0x895cd7be, 22);
  F(a, b, c, d, x[12], 0x6b901122, 7);
  F(d, a, b, c, x[13], 0xfd987193, 12);
  F(c, d, a, b, x[14], 0xa679438e, 17);
  F(b, c, d, a, x[15], 0x49b40821, 22);

  // Round 2.
  G(a, b, c, d, x[1], 0xf61e2562, 5);
  G(d, a, b, c, x[6], 0xc040b340, 9);
  G(c, d, a, b, x[11], 0x265e5a51, 14);
  G(b, c, d, a, x[0], 0xe9b6c7aa, 20);
  G(a, b, c, d, x[5], 0xd62f105d, 5);
  G(d, a, b, c, x[10], 0x02441453, 9);
  G(c, d, a, b, x[15], 0xd8a1e681, 14);
  G(b, c, d, a, x[4], 0xe7d3fbc8, 20);
  G(a, b, c, d, x[9], 0x21e1cde6, 5);
  G(d, a, b, c, x[14], 0xc33707d6, 9);
  G(c, d, a, b, x[3], 0xf4d50d87, 14);
  G(b, c, d, a, x[8], 0x455a14ed, 20);
  G(a, b, c, d, x[13], 0xa9e3e905, 5);
  G(d, a, b, c, x[2], 0xfcefa3f8, 9);
  G(c, d, a, b, x[7], 0x676f02d9, 14);
  G(b, c, d, a, x[12], 0x8d2a4c8a, 20);

  // Round 3.
  H(a, b, c, d, x[5], 0xfffa3942, 4);
  H(d, a, b, c, x[8], 0x8771f681, 11);
  H(c, d, a, b, x[11], 0x6d9d6122, 16);
  H(b, c, d, a, x[14], 0xfde5380c, 23);
  H(a, b, c, d, x[1], 0xa4beea44, 4);
  H(d, a, b, c, x[4], 0x4bdecfa9, 11);
  H(c, d, a, b, x[7], 0xf6bb4b60, 16);
  H(b, c, d, a, x[10], 0xbebfbc70, 23);
  H(a, b, c, d, x[13], 0x289b7ec6, 4);
  H(d, a, b, c, x[0], 0xeaa127fa, 11);
  H(c, d, a, b, x[3], 0xd4ef3085, 16);
  H(b, c, d, a, x[6], 0x04881d05, 23);
  H(a, b, c, d, x[9], 0xd9d4d039, 4);
  H(d, a, b, c, x[12], 0xe6db99e5, 11);
  H(c, d, a, b, x[15], 0x1fa27cf8, 16);
  H(b, c, d, a, x[2], 0xc4ac5665, 23);

  // Round 4.
  I(a, b, c, d, x[0], 0xf4292244, 6);
  I(d, a, b, c, x[7], 0x432aff97, 10);
  I(c, d, a, b, x[14], 0xab9423a7, 15);
  I(b, c, d, a, x[5], 0xfc93a039, 21);
  I(a, b, c, d, x[12], 0x655b59c3, 6);
  I(d, a, b, c, x[3], 0x8f0ccc92, 10);
  I(c, d, a, b, x[10], 0xffeff47d, 15);
  I(b, c, d, a, x[1], 0x85845dd1, 21);
  I(a, b, c, d, x[8], 0x6fa87e4f, 6);
  I(d, a, b, c, x[15], 0xfe2ce6e0, 10);
  I(c, d, a, b, x[6], 0xa3014314, 15);
  I(b, c, d, a, x[13], 0x4e0811a1, 21);
  I(a, b, c, d, x[4], 0xf7537e82, 6);
  I(d, a, b, c, x[11], 0xbd3af235, 10);
  I(c, d, a, b, x[2], 0x2ad7d2bb, 15);
  I(b, c, d, a, x[9], 0xeb86d391, 21);

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}


}  // namespace

void Md5Start(Md5Context& context) {
  Clear(context);
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
}

void Md5BlocksPortable(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  for (; count > 0; --count, blocks += 64) Md5Block(state, blocks);
}

void Md5Transform(Md5Context& context, const std::uint8_t* block) {
  ActiveMd5Blocks()(context.state, block, 1);
  context.processedLength += 64;
}

void Md5Feed(Md5Context& context, const void* data, std::uint32_t count) {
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
      Md5Transform(context, context.buffer);
      context.bufferedCount = 0;
    }
  }

  // Whole blocks straight from the caller's memory, all in one call.
  if (const std::uint32_t blocks = count / 64; blocks > 0) {
    ActiveMd5Blocks()(context.state, bytes, blocks);
    context.processedLength += std::uint64_t{blocks} * 64;
    bytes += std::size_t{blocks} * 64;
    count %= 64;
  }

  if (count > 0) {
    std::memcpy(context.buffer, bytes, count);
    context.bufferedCount = count;
  }
}

void Md5Finish(Md5Context& context, Md5Digest& digest) {
  const std::uint64_t bitLength = (context.processedLength + context.bufferedCount) * 8;
  const auto held = static_cast<std::uint32_t>(context.bufferedCount);
  Md5Feed(context, kPadding, held < 56 ? 56 - held : 120 - held);

  std::uint8_t lengthBytes[8];
  StoreLe32(lengthBytes, static_cast<std::uint32_t>(bitLength));
  StoreLe32(lengthBytes + 4, static_cast<std::uint32_t>(bitLength >> 32));
  Md5Feed(context, lengthBytes, 8);

  for (int i = 0; i < 4; ++i) StoreLe32(digest.data() + 4 * i, context.state[i]);
  Clear(context);
}

std::string Md5ToHex(const Md5Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(2 * digest.size(), '\0');
  for (std::size_t i = 0; i < digest.size(); ++i) {
    text[2 * i] = kDigits[digest[i] >> 4];
    text[2 * i + 1] = kDigits[digest[i] & 0x0f];
  }
  return text;
}
