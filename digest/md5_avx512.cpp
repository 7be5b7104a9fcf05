// MD5's block function in the AVX-512 registers. The four words live in
// four vector registers; only the lowest 32-bit element of each is used.
#include "digest/md5_avx512.h"

#include <cpuid.h>
#include <immintrin.h>

#include <cstring>
#include <utility>

#include "digest/force_inline.h"
#include "digest/md5_tables.h"

#define ULVO_AVX512_TARGET __attribute__((target("avx512f,avx512vl")))

namespace {

// The auxiliary functions as vpternlogd truth tables over (b, c, d):
// F = b ? c : d, G = d ? b : c, H = b ^ c ^ d, I = c ^ (b | ~d).
constexpr int kTernaryTable[4] = {0xCA, 0xE4, 0x96, 0x39};

// Operation i, as the portable function does it: the names of the four
// words rotate over v, and a = b + ((a + f(b, c, d) + x[k] + T[i]) <<< s).
// Only the function, the two additions and the rotation wait for b.
template <int i>
ULVO_AVX512_TARGET ULVO_FORCE_INLINE void Operation(__m128i (&v)[4], const std::uint32_t (&x)[16]) {
  constexpr int a = (64 - i) % 4, b = (65 - i) % 4, c = (66 - i) % 4, d = (67 - i) % 4;
  __m128i sum = _mm_add_epi32(v[a], _mm_cvtsi32_si128(static_cast<int>(x[Md5MessageIndex(i)] + kMd5Constants[i])));
  // Left alone, the compiler adds a to f(b, c, d) first and the constant
  // after it, which puts both additions on the chain: 5 cycles, not 4.
  asm("" : "+v"(sum));
  // Named constants, so that even an unoptimized build hands the
  // instructions the immediates they take.
  constexpr int table = kTernaryTable[i / 16], shift = kMd5Shifts[i];
  const __m128i mixed = _mm_add_epi32(sum, _mm_ternarylogic_epi32(v[b], v[c], v[d], table));
  v[a] = _mm_add_epi32(v[b], _mm_rol_epi32(mixed, shift));
}

template <std::size_t... I>
ULVO_AVX512_TARGET ULVO_FORCE_INLINE void AllOperations(std::index_sequence<I...>, __m128i (&v)[4],
                                                        const std::uint32_t (&x)[16]) {
  (Operation<static_cast<int>(I)>(v, x), ...);
}

}  // namespace

ULVO_AVX512_TARGET void Md5BlocksAvx512(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  __m128i chaining[4];
  for (int i = 0; i < 4; ++i) chaining[i] = _mm_cvtsi32_si128(static_cast<int>(state[i]));
  for (; count > 0; --count, blocks += 64) {
    // x86 is little-endian, as MD5's words are.
    std::uint32_t x[16];
    std::memcpy(x, blocks, sizeof x);
    __m128i v[4] = {chaining[0], chaining[1], chaining[2], chaining[3]};
    AllOperations(std::make_index_sequence<64>{}, v, x);
    for (int i = 0; i < 4; ++i) chaining[i] = _mm_add_epi32(chaining[i], v[i]);
  }
  for (int i = 0; i < 4; ++i) state[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(chaining[i]));
}

bool ProcessorHasAvx512Vl(const CpuidWords& processor) {
  constexpr std::uint32_t kNeeded = bit_AVX512F | bit_AVX512VL;
  // The system must save the vector (SSE, AVX) and the AVX-512 state
  // (opmask, upper halves of the ZMM registers, ZMM16 to ZMM31).
  constexpr std::uint64_t kSaved = 0xE6;
  return (processor.leaf1Ecx & bit_OSXSAVE) && (processor.leaf7Ebx & kNeeded) == kNeeded &&
         (processor.savedState & kSaved) == kSaved;
}
