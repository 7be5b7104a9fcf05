#include "digest/sha1.h"

#include <cstring>

namespace {

constexpr std::uint8_t kPadding[64] = {0x80};

std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

std::uint32_t LoadBe32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
         std::uint32_t{p[3]};
}

void StoreBe32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

// f(t; B, C, D) + K(t) of FIPS 180-1 for the four groups of twenty steps.
// Choose and majority are written in forms with fewer operations that give
// the same values.
std::uint32_t FK(int t, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  if (t < 20) return (d ^ (b & (c ^ d))) + 0x5a827999;
  if (t < 40) return (b ^ c ^ d) + 0x6ed9eba1;
  if (t < 60) return ((b & c) | (d & (b | c))) + 0x8f1bbcdc;
  return (b ^ c ^ d) + 0xca62c1d6;
}

// The context holds caller memory that may have seen message bytes; the
// volatile writes keep the compiler from dropping the clear as a dead store.
void Clear(Sha1Context& context) {
  auto* bytes = reinterpret_cast<volatile unsigned char*>(&context);
  for (std::size_t i = 0; i < sizeof context; ++i) bytes[i] = 0;
}

}  // namespace

void Sha1Start(Sha1Context& context) {
  Clear(context);
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
  context.state[4] = 0xc3d2e1f0;
}

void Sha1Transform(Sha1Context& context, const std::uint8_t* block) {
  // The schedule lives in a circular buffer of 16 words: after step t uses
  // w[t % 16], that slot is overwritten with the word step t + 16 needs.
  std::uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = LoadBe32(block + 4 * i);

  std::uint32_t a = context.state[0], b = context.state[1], c = context.state[2];
  std::uint32_t d = context.state[3], e = context.state[4];

  for (int t = 0; t < 80; ++t) {
    const int s = t & 15;
    const std::uint32_t temp = Rotl(a, 5) + FK(t, b, c, d) + e + w[s];
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = temp;
    w[s] = Rotl(w[(s + 13) & 15] ^ w[(s + 8) & 15] ^ w[(s + 2) & 15] ^ w[s], 1);
  }

  context.state[0] += a;
  context.state[1] += b;
  context.state[2] += c;
  context.state[3] += d;
  context.state[4] += e;
  context.processedLength += 64;
}

void Sha1Feed(Sha1Context& context, const void* data, std::uint32_t count) {
  if (count == 0) return;
  auto* bytes = static_cast<const std::uint8_t*>(data);

  if (context.bufferedCount > 0) {
    const std::uint32_t room = 64 - context.bufferedCount;
    const std::uint32_t k = count < room ? count : room;
    std::memcpy(context.buffer + context.bufferedCount, bytes, k);
    context.bufferedCount += k;
    bytes += k;
    count -= k;
    if (context.bufferedCount == 64) {
      Sha1Transform(context, context.buffer);
      context.bufferedCount = 0;
    }
  }

  for (; count >= 64; count -= 64, bytes += 64) Sha1Transform(context, bytes);

  if (count > 0) {
    std::memcpy(context.buffer, bytes, count);
    context.bufferedCount = count;
  }
}

void Sha1Finish(Sha1Context& context, Sha1Digest& digest) {
  const std::uint64_t bitLength = (context.processedLength + context.bufferedCount) * 8;
  const std::uint32_t held = context.bufferedCount;
  Sha1Feed(context, kPadding, held < 56 ? 56 - held : 120 - held);

  std::uint8_t lengthBytes[8];
  StoreBe32(lengthBytes, static_cast<std::uint32_t>(bitLength >> 32));
  StoreBe32(lengthBytes + 4, static_cast<std::uint32_t>(bitLength));
  Sha1Feed(context, lengthBytes, 8);

  for (int i = 0; i < 5; ++i) StoreBe32(digest.data() + 4 * i, context.state[i]);
  Clear(context);
}

std::string Sha1ToHex(const Sha1Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(2 * digest.size(), '\0');
  for (std::size_t i = 0; i < digest.size(); ++i) {
    text[2 * i] = kDigits[digest[i] >> 4];
    text[2 * i + 1] = kDigits[digest[i] & 0x0f];
  }
  return text;
}
