// SHA-1 on SSSE3: one block's schedule in 128-bit registers, then its steps.
#include "digest/sha1_ssse3.h"

#include <cpuid.h>
#include <immintrin.h>

#include "digest/sha1_vector_schedule.h"

#define ULVO_SSSE3 __attribute__((target("ssse3")))

namespace {

struct Ssse3 {
  using V = __m128i;
  // The second pointer goes unused because a vector here holds one block; p needs no alignment.
  ULVO_SSSE3 static void Load(V& out, const std::uint8_t* p, const std::uint8_t*) {
    // The arguments run from the highest byte down, so result byte 0 takes source byte 3: bytes 01
    // 02 03 04 load as the word 0x01020304.
    const V byteSwap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    out = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const V*>(p)), byteSwap);
  }
  ULVO_SSSE3 static void Add(V& out, const V& x, const V& y) { out = _mm_add_epi32(x, y); }
  ULVO_SSSE3 static void Xor(V& out, const V& x, const V& y) { out = _mm_xor_si128(x, y); }
  ULVO_SSSE3 static void Constant(V& out, std::uint32_t k) { out = _mm_set1_epi32(static_cast<int>(k)); }
  ULVO_SSSE3 static void ShiftLeft(V& out, const V& x, int n) { out = _mm_slli_epi32(x, n); }
  ULVO_SSSE3 static void ShiftRight(V& out, const V& x, int n) { out = _mm_srli_epi32(x, n); }
  // Shifts the pair right by 8 bytes. For group 4, x[1] and x[0] give W[2] to W[5], the W[t-14]
  // terms of words 16 to 19.
  ULVO_SSSE3 static void AlignWords2(V& out, const V& high, const V& low) { out = _mm_alignr_epi8(high, low, 8); }
  // The zero shifted into the top lane stands in for the W[t-3] that the group's last word still
  // lacks.
  ULVO_SSSE3 static void NextWords(V& out, const V& x) { out = _mm_srli_si128(x, 4); }
  ULVO_SSSE3 static void LastWordFromFirst(V& out, const V& x) { out = _mm_slli_si128(x, 12); }
  ULVO_SSSE3 static void Store(std::uint32_t* wk, std::uint32_t*, std::size_t i, const V& x) {
    // The aligned store needs wk on a 16-byte boundary, which the alignas(16) array in
    // BlocksScheduled provides.
    _mm_store_si128(reinterpret_cast<V*>(wk + 4 * i), x);
  }
};

}  // namespace

// Flattened: every function it calls is inlined into it, and so compiled
// for SSSE3.
ULVO_SSSE3 __attribute__((flatten)) void Sha1BlocksSsse3(std::uint32_t state[5], const std::uint8_t* blocks,
                                                         std::size_t count) {
  // BlocksScheduled loads a block before it looks at the count, so zero blocks must stop here,
  // leaving state unchanged.
  if (count > 0) sha1::BlocksScheduled<Ssse3, 1>(state, blocks, count);
}

bool ProcessorHasSsse3(const CpuidWords& processor) { return processor.leaf1Ecx & bit_SSSE3; }
