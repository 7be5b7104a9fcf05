// SHA-1 on SSSE3: one block's schedule in 128-bit registers, then its steps.
#include "digest/sha1_ssse3.h"

#include <cpuid.h>
#include <immintrin.h>

#define ULVO_SHA1_VECTOR_TARGET __attribute__((target("ssse3")))
#include "digest/sha1_scheduled_rounds.h"
#include "digest/sha1_vector_schedule.h"

namespace {

struct Ssse3 {
  using V = __m128i;
  ULVO_SHA1_VECTOR_TARGET static V Load(const std::uint8_t* p, const std::uint8_t*) {
    const V byteSwap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const V*>(p)), byteSwap);
  }
  ULVO_SHA1_VECTOR_TARGET static V Add(V x, V y) { return _mm_add_epi32(x, y); }
  ULVO_SHA1_VECTOR_TARGET static V Xor(V x, V y) { return _mm_xor_si128(x, y); }
  ULVO_SHA1_VECTOR_TARGET static V Constant(std::uint32_t k) { return _mm_set1_epi32(static_cast<int>(k)); }
  ULVO_SHA1_VECTOR_TARGET static V ShiftLeft(V x, int n) { return _mm_slli_epi32(x, n); }
  ULVO_SHA1_VECTOR_TARGET static V ShiftRight(V x, int n) { return _mm_srli_epi32(x, n); }
  ULVO_SHA1_VECTOR_TARGET static V AlignWords2(V high, V low) { return _mm_alignr_epi8(high, low, 8); }
  ULVO_SHA1_VECTOR_TARGET static V NextWords(V x) { return _mm_srli_si128(x, 4); }
  ULVO_SHA1_VECTOR_TARGET static V LastWordFromFirst(V x) { return _mm_slli_si128(x, 12); }
  ULVO_SHA1_VECTOR_TARGET static void Store(std::uint32_t* wk, std::uint32_t*, std::size_t i, V x) {
    _mm_store_si128(reinterpret_cast<V*>(wk + 4 * i), x);
  }
};

}  // namespace

ULVO_SHA1_VECTOR_TARGET void Sha1BlocksSsse3(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  if (count > 0) Sha1BlocksScheduled<Ssse3, 1>(state, blocks, count);
}

bool ProcessorHasSsse3(const CpuidWords& processor) { return processor.leaf1Ecx & bit_SSSE3; }
