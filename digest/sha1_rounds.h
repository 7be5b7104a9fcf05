// SHA-1's steps (FIPS 180-1), once for every path whose steps run in
// scalar registers: the portable one, which computes the schedule as it
// goes, and those that compute it beforehand in vector registers. Plain
// C++, inlined into each block function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/force_inline.h"

namespace sha1 {

// K(t), the constant of each group of twenty steps.
inline constexpr std::uint32_t kRoundConstants[4] = {0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6};

ULVO_FORCE_INLINE constexpr std::uint32_t RoundConstant(int t) { return kRoundConstants[t / 20]; }

ULVO_FORCE_INLINE std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Step t with word = W[t] + K(t). The five working words stay in place in v
// and their names rotate instead: at step t, A is v[(80 - t) % 5], B the
// next one, and so on, so "E = D; D = C; C = ROTL30(B); B = A; A = TEMP"
// becomes two writes. f(t; B, C, D) is written in forms with fewer
// operations that give the standard's values; the majority of steps 40 to
// 59 is the sum of two terms that share no bit, each added on its own. The
// new A is summed with the rotation of A last: the rest of the sum does not
// wait for the step before, so each step adds only a rotation and an add to
// the chain.
template <int t>
ULVO_FORCE_INLINE void Step(std::uint32_t (&v)[5], std::uint32_t word) {
  constexpr int a = (80 - t) % 5, b = (81 - t) % 5, c = (82 - t) % 5, d = (83 - t) % 5, e = (84 - t) % 5;
  std::uint32_t sum = v[e] + word;
  if constexpr (t < 20) {
    sum += v[d] ^ (v[b] & (v[c] ^ v[d]));  // choose
  } else if constexpr (t >= 40 && t < 60) {
    sum += v[b] & v[c];  // majority
    sum += v[d] & (v[b] ^ v[c]);
  } else {
    sum += v[b] ^ v[c] ^ v[d];  // parity
  }
  v[e] = sum + Rotl(v[a], 5);
  v[b] = Rotl(v[b], 30);
}

template <std::size_t... T>
ULVO_FORCE_INLINE void StepsFromWords(std::index_sequence<T...>, std::uint32_t (&v)[5], const std::uint32_t* wk) {
  (Step<static_cast<int>(T)>(v, wk[T]), ...);
}

// One block into the chaining value, from its eighty words W[t] + K(t).
ULVO_FORCE_INLINE void CompressFromWords(std::uint32_t state[5], const std::uint32_t* wk) {
  std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
  StepsFromWords(std::make_index_sequence<80>{}, v, wk);
  for (int i = 0; i < 5; ++i) state[i] += v[i];
}

}  // namespace sha1
