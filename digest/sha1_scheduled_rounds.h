// SHA-1's eighty steps over a message schedule computed beforehand: the
// processor-specific block functions compute W[t] + K(t) for all eighty
// steps with vector instructions, and the step chain then runs in scalar
// registers, one add of a ready word per step. Plain C++, inlined into each
// of those functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/force_inline.h"

namespace sha1_scheduled {

ULVO_FORCE_INLINE std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Step t with wk[t] = W[t] + K(t). As in the portable function the five
// working words stay in place and their names rotate. The new A is summed
// with its rotation of A last: the rest of the sum does not wait for the
// step before, so each step adds only a rotation and an add to the chain.
// The majority of steps 40 to 59 is the sum of two terms that share no bit,
// each added on its own.
template <int t>
ULVO_FORCE_INLINE void Step(std::uint32_t (&v)[5], const std::uint32_t* wk) {
  constexpr int a = (80 - t) % 5, b = (81 - t) % 5, c = (82 - t) % 5, d = (83 - t) % 5, e = (84 - t) % 5;
  std::uint32_t sum = v[e] + wk[t];
  if constexpr (t < 20) {
    sum += v[d] ^ (v[b] & (v[c] ^ v[d]));
  } else if constexpr (t >= 40 && t < 60) {
    sum += v[b] & v[c];
    sum += v[d] & (v[b] ^ v[c]);
  } else {
    sum += v[b] ^ v[c] ^ v[d];
  }
  v[e] = sum + Rotl(v[a], 5);
  v[b] = Rotl(v[b], 30);
}

template <std::size_t... T>
ULVO_FORCE_INLINE void Steps(std::index_sequence<T...>, std::uint32_t (&v)[5], const std::uint32_t* wk) {
  (Step<static_cast<int>(T)>(v, wk), ...);
}

// One block into the chaining value, from its eighty words W[t] + K(t).
ULVO_FORCE_INLINE void CompressScheduled(std::uint32_t state[5], const std::uint32_t* wk) {
  std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
  Steps(std::make_index_sequence<80>{}, v, wk);
  for (int i = 0; i < 5; ++i) state[i] += v[i];
}

}  // namespace sha1_scheduled
