// SHA-1 block function with the x86 SHA extensions: four steps per
// instruction, message schedule in four registers. Compiled for those
// instructions only; the portable function is the fall-through.
#include "digest/sha1_shani.h"

#include <cpuid.h>
#include <immintrin.h>

#include <utility>

#define ULVO_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

namespace {

// The schedule registers hold W[4g .. 4g+3] of group g (steps 4g to 4g+3)
// in msg[g % 4]. Group i's four steps: finish the schedule of group i + 1
// (sha1msg2), start that of group i + 3 (sha1msg1) and fold group i into
// group i + 2 (xor), each only while those groups are still to come.
template <int i>
ULVO_SHA_TARGET inline void Group(__m128i& abcd, __m128i& e0, __m128i& e1, __m128i (&msg)[4],
                                  const std::uint8_t* block, __m128i byteSwap) {
  constexpr int m = i % 4;
  __m128i& e = i % 2 == 0 ? e0 : e1;      // holds E for these four steps
  __m128i& next = i % 2 == 0 ? e1 : e0;   // keeps A for the next group's E
  if constexpr (i < 4)
    msg[m] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)),
                              byteSwap);
  if constexpr (i == 0)
    e = _mm_add_epi32(e, msg[m]);
  else
    e = _mm_sha1nexte_epu32(e, msg[m]);
  next = abcd;
  if constexpr (i >= 3 && i <= 18) msg[(i + 1) % 4] = _mm_sha1msg2_epu32(msg[(i + 1) % 4], msg[m]);
  abcd = _mm_sha1rnds4_epu32(abcd, e, i / 5);
  if constexpr (i >= 1 && i <= 16) msg[(i + 3) % 4] = _mm_sha1msg1_epu32(msg[(i + 3) % 4], msg[m]);
  if constexpr (i >= 2 && i <= 17) msg[(i + 2) % 4] = _mm_xor_si128(msg[(i + 2) % 4], msg[m]);
}

template <std::size_t... I>
ULVO_SHA_TARGET inline void AllGroups(std::index_sequence<I...>, __m128i& abcd, __m128i& e0,
                                      __m128i& e1, __m128i (&msg)[4], const std::uint8_t* block,
                                      __m128i byteSwap) {
  (Group<static_cast<int>(I)>(abcd, e0, e1, msg, block, byteSwap), ...);
}

}  // namespace

ULVO_SHA_TARGET void Sha1BlocksShaNi(std::uint32_t state[5], const std::uint8_t* blocks,
                                     std::size_t count) {
  // Big-endian words, W[0] in the highest element; A likewise, E alone on top.
  const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

  for (; count > 0; --count, blocks += 64) {
    const __m128i abcdSaved = abcd, eSaved = e0;
    __m128i e1, msg[4];
    AllGroups(std::make_index_sequence<20>{}, abcd, e0, e1, msg, blocks, byteSwap);
    e0 = _mm_sha1nexte_epu32(e0, eSaved);
    abcd = _mm_add_epi32(abcd, abcdSaved);
  }

  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

bool ProcessorHasShaExtensions(const CpuidWords& processor) {
  constexpr std::uint32_t kNeeded = bit_SSE4_1 | bit_SSSE3;
  return (processor.leaf1Ecx & kNeeded) == kNeeded && (processor.leaf7Ebx & bit_SHA);
}
