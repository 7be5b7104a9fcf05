// SHA-1 on AVX2: the schedules of a pair of blocks in 256-bit registers,
// then the steps of each. BMI2 gives rotations that leave their source in
// place (rorx), which the step chain uses.
#include "digest/sha1_avx2.h"

#include <cpuid.h>
#include <immintrin.h>

#include "digest/sha1_vector_schedule.h"

#define ULVO_AVX2 __attribute__((target("avx2,bmi,bmi2")))

namespace {

struct Avx2 {
  using V = __m256i;
  ULVO_AVX2 static void Load(V& out, const std::uint8_t* p0, const std::uint8_t* p1) {
    const V byteSwap = _mm256_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3,
                                       12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    const V both = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p0))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1)), 1);
    out = _mm256_shuffle_epi8(both, byteSwap);
  }
  ULVO_AVX2 static void Add(V& out, const V& x, const V& y) { out = _mm256_add_epi32(x, y); }
  ULVO_AVX2 static void Xor(V& out, const V& x, const V& y) { out = _mm256_xor_si256(x, y); }
  ULVO_AVX2 static void Constant(V& out, std::uint32_t k) { out = _mm256_set1_epi32(static_cast<int>(k)); }
  ULVO_AVX2 static void ShiftLeft(V& out, const V& x, int n) { out = _mm256_slli_epi32(x, n); }
  ULVO_AVX2 static void ShiftRight(V& out, const V& x, int n) { out = _mm256_srli_epi32(x, n); }
  ULVO_AVX2 static void AlignWords2(V& out, const V& high, const V& low) { out = _mm256_alignr_epi8(high, low, 8); }
  ULVO_AVX2 static void NextWords(V& out, const V& x) { out = _mm256_srli_si256(x, 4); }
  ULVO_AVX2 static void LastWordFromFirst(V& out, const V& x) { out = _mm256_slli_si256(x, 12); }
  ULVO_AVX2 static void Store(std::uint32_t* wk0, std::uint32_t* wk1, std::size_t i, const V& x) {
    _mm_store_si128(reinterpret_cast<__m128i*>(wk0 + 4 * i), _mm256_castsi256_si128(x));
    _mm_store_si128(reinterpret_cast<__m128i*>(wk1 + 4 * i), _mm256_extracti128_si256(x, 1));
  }
};

}  // namespace

// Flattened: every function it calls is inlined into it, and so compiled
// for AVX2.
ULVO_AVX2 __attribute__((flatten)) void Sha1BlocksAvx2(std::uint32_t state[5], const std::uint8_t* blocks,
                                                       std::size_t count) {
  if (count > 0) sha1::BlocksScheduled<Avx2, 2>(state, blocks, count);
}

// The compiler may use BMI1's instructions (andn) as well as BMI2's rorx in
// code built for this target, so both are needed.
bool ProcessorHasAvx2(const CpuidWords& processor) {
  constexpr std::uint32_t kNeeded = bit_AVX2 | bit_BMI | bit_BMI2;
  // The system must save the SSE and AVX state.
  constexpr std::uint64_t kSaved = 0x6;
  return (processor.leaf1Ecx & bit_OSXSAVE) && (processor.leaf7Ebx & kNeeded) == kNeeded &&
         (processor.savedState & kSaved) == kSaved;
}
