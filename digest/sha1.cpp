#include "digest/sha1.h"

#include <cstring>
#include <utility>

#include "digest/path_choice.h"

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
template <int t>
std::uint32_t FK(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  if constexpr (t < 20) return (d ^ (b & (c ^ d))) + 0x5a827999;
  else if constexpr (t < 40) return (b ^ c ^ d) + 0x6ed9eba1;
  else if constexpr (t < 60) return ((b & c) | (d & (b | c))) + 0x8f1bbcdc;
  else return (b ^ c ^ d) + 0xca62c1d6;
}

// Step t. The five working words stay in place in v and their names rotate
// instead: at step t, A is v[(80 - t) % 5], B the next one, and so on, so
// "E = D; D = C; C = ROTL30(B); B = A; A = TEMP" becomes two writes. The
// schedule is a circular buffer of 16 words: step t >= 16 first replaces
// w[t % 16] with the word it needs.
template <int t>
void Step(std::uint32_t (&v)[5], std::uint32_t (&w)[16]) {
  constexpr int a = (80 - t) % 5, b = (81 - t) % 5, c = (82 - t) % 5, d = (83 - t) % 5,
                e = (84 - t) % 5, s = t % 16;
  if constexpr (t >= 16) w[s] = Rotl(w[(s + 13) % 16] ^ w[(s + 8) % 16] ^ w[(s + 2) % 16] ^ w[s], 1);
  v[e] += Rotl(v[a], 5) + FK<t>(v[b], v[c], v[d]) + w[s];
  v[b] = Rotl(v[b], 30);
}

template <std::size_t... T>
void AllSteps(std::index_sequence<T...>, std::uint32_t (&v)[5], std::uint32_t (&w)[16]) {
  (Step<static_cast<int>(T)>(v, w), ...);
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

void Sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  for (; count > 0; --count, blocks += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadBe32(blocks + 4 * i);
    std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
    AllSteps(std::make_index_sequence<80>{}, v, w);
    for (int i = 0; i < 5; ++i) state[i] += v[i];
  }
}

void Sha1Transform(Sha1Context& context, const std::uint8_t* block) {
  ActiveSha1Blocks()(context.state, block, 1);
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

  // Whole blocks straight from the caller's memory, all in one call.
  if (const std::uint32_t blocks = count / 64; blocks > 0) {
    ActiveSha1Blocks()(context.state, bytes, blocks);
    context.processedLength += std::uint64_t{blocks} * 64;
    bytes += std::size_t{blocks} * 64;
    count %= 64;
  }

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
