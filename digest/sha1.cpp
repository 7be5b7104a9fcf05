/*
 * Computes SHA-1 over fed bytes. The shared buffering and padding templates receive this engine's
 * functions as arguments, and compression goes through whichever block function is active at the
 * call. What remains here is the byte order, the starting state and the portable compression.
 */
#include "digest/sha1.h"

#include <utility>

#include "digest/block_buffer.h"
#include "digest/force_inline.h"
#include "digest/hex_text.h"
#include "digest/path_choice.h"
#include "digest/sha1_rounds.h"

namespace {

// Each byte is widened before its shift, since a promoted int would overflow for 0x80 and above
// shifted by 24. Bytes 01 02 03 04 give 0x01020304 on any machine.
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

// The message length, most significant byte first.
void StoreBe64(std::uint8_t* p, std::uint64_t v) {
  StoreBe32(p, static_cast<std::uint32_t>(v >> 32));
  StoreBe32(p + 4, static_cast<std::uint32_t>(v));
}

// Step t, its schedule word computed as it goes: the schedule is a circular
// buffer of 16 words, and step t >= 16 first replaces w[t % 16] with the
// word it needs.
template <int t>
ULVO_FORCE_INLINE void ScheduleAndStep(std::uint32_t (&v)[5], std::uint32_t (&w)[16]) {
  constexpr int s = t % 16;
  // Offsets 13, 8 and 2 are t-3, t-8 and t-14 modulo 16, and w[s] still holds word t-16. Step 16
  // thus mixes words 13, 8, 2 and 0 into w[0].
  if constexpr (t >= 16) w[s] = sha1::Rotl(w[(s + 13) % 16] ^ w[(s + 8) % 16] ^ w[(s + 2) % 16] ^ w[s], 1);
  sha1::Step<t>(v, w[s] + sha1::RoundConstant(t));
}

// The comma fold runs the steps strictly in order, which the circular schedule relies on.
template <std::size_t... T>
ULVO_FORCE_INLINE void AllSteps(std::index_sequence<T...>, std::uint32_t (&v)[5], std::uint32_t (&w)[16]) {
  (ScheduleAndStep<static_cast<int>(T)>(v, w), ...);
}

}  // namespace

void Sha1Start(Sha1Context& context) {
  ClearContext(context);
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
    // The steps work on a copy because the old chaining value is added back afterwards, modulo
    // 2^32.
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
  FeedBlocks(context, data, count, Sha1Transform, ActiveSha1Blocks());
}

void Sha1Finish(Sha1Context& context, Sha1Digest& digest) {
  // Padding is itself fed through Sha1Feed, so the state is final only after this call, and must
  // be written out before the clearing.
  PadWithLength(context, Sha1Feed, StoreBe64);
  for (int i = 0; i < 5; ++i) StoreBe32(digest.data() + 4 * i, context.state[i]);
  ClearContext(context);
}

std::string Sha1ToHex(const Sha1Digest& digest) { return HexText(digest); }
