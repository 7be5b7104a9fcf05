// SHA-1's message schedule four words at a time in vector registers, after
// Intel's published method ("Improving the Performance of the Secure Hash
// Algorithm (SHA-1)", Locktyukhin): words 16 to 31 from the recurrence of
// FIPS 180-1, W[t] = ROTL1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]), with the
// last word of each group mended since it needs the first of the same group;
// words 32 to 79 from the equivalent W[t] = ROTL2(W[t-6] ^ W[t-16] ^ W[t-28]
// ^ W[t-32]), whose words all lie in earlier groups. The steps themselves
// are those of sha1_rounds.h.
//
// Shared by the block functions of several instruction sets, each in a file
// of its own, which passes an Ops type whose functions carry its
// instruction set's target attribute:
//   V                                   the vector type
//   Load(V& out, p0, p1)                the four big-endian words at p0 (and
//                                       at p1, in the upper half, where V
//                                       holds two blocks)
//   Add/Xor(V& out, const V&, const V&), Constant(V& out, std::uint32_t)
//   ShiftLeft/ShiftRight(V& out, const V&, int bits)   on each 32-bit word
//   AlignWords2(V& out, const V& high, const V& low)   (low[2], low[3], high[0], high[1])
//   NextWords(V& out, const V& x)                      (x[1], x[2], x[3], 0)
//   LastWordFromFirst(V& out, const V& x)              (0, 0, 0, x[0])
//   Store(wk0, wk1, i, const V&)        words 4i to 4i+3 of one block (two)
// each on every 128-bit half alone. The templates here carry no target:
// the block function that uses them is compiled for its instruction set
// and flattened, so that all of them are inlined into it. Vectors pass by
// reference only: passed by value, they would change hands in other
// registers in code built for another instruction set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/sha1_rounds.h"

namespace sha1 {

template <typename Ops>
void RotateLeft(typename Ops::V& out, const typename Ops::V& x, int n) {
  typename Ops::V left, right;
  Ops::ShiftLeft(left, x, n);
  Ops::ShiftRight(right, x, 32 - n);
  Ops::Xor(out, left, right);
}

// Group i: W[4i] to W[4i+3], from the groups before it.
template <typename Ops, int i>
void Group(typename Ops::V (&x)[20], const std::uint8_t* block0, const std::uint8_t* block1) {
  typename Ops::V a, b;
  if constexpr (i < 4) {
    Ops::Load(x[i], block0 + 16 * i, block1 + 16 * i);
  } else if constexpr (i < 8) {
    Ops::AlignWords2(a, x[i - 3], x[i - 4]);
    Ops::Xor(a, a, x[i - 4]);
    Ops::NextWords(b, x[i - 1]);
    Ops::Xor(b, b, x[i - 2]);
    Ops::Xor(a, a, b);
    RotateLeft<Ops>(a, a, 1);
    // The last word still lacks ROTL1(W[4i]), the group's own first word.
    Ops::LastWordFromFirst(b, a);
    RotateLeft<Ops>(b, b, 1);
    Ops::Xor(x[i], a, b);
  } else {
    Ops::Xor(a, x[i - 8], x[i - 7]);
    Ops::AlignWords2(b, x[i - 1], x[i - 2]);
    Ops::Xor(b, b, x[i - 4]);
    Ops::Xor(a, a, b);
    RotateLeft<Ops>(x[i], a, 2);
  }
}

// Group i of the schedule, with K added and stored.
template <typename Ops, int i>
void ScheduleGroup(typename Ops::V (&x)[20], const std::uint8_t* block0, const std::uint8_t* block1,
                   std::uint32_t* wk0, std::uint32_t* wk1) {
  Group<Ops, i>(x, block0, block1);
  typename Ops::V k, sum;
  Ops::Constant(k, RoundConstant(4 * i));
  Ops::Add(sum, x[i], k);
  Ops::Store(wk0, wk1, i, sum);
}

template <typename Ops, std::size_t... I>
void ScheduleGroups(std::index_sequence<I...>, typename Ops::V (&x)[20], const std::uint8_t* block0,
                    const std::uint8_t* block1, std::uint32_t* wk0, std::uint32_t* wk1) {
  (ScheduleGroup<Ops, static_cast<int>(I)>(x, block0, block1, wk0, wk1), ...);
}

// The words are read from memory by the steps, each as an operand of its
// add. Left to itself the compiler keeps them in vector registers and moves
// each to a scalar one with two more instructions, which made these
// functions slower than the portable one.
inline void WordsToMemory(std::uint32_t* wk) { __asm__ volatile("" : : "r"(wk) : "memory"); }

// Step t of a block whose words are ready, then, after every
// kStepsPerGroup-th step, one group of the next schedule: the vector
// instructions run in the gaps the scalar step chain leaves.
template <typename Ops, int kFirstGroup, int kStepsPerGroup, int t>
void StepAndGroup(std::uint32_t (&v)[5], const std::uint32_t* wk, typename Ops::V (&x)[20],
                  const std::uint8_t* next0, const std::uint8_t* next1, std::uint32_t* nextWk0,
                  std::uint32_t* nextWk1) {
  Step<t>(v, wk[t]);
  if constexpr (t % kStepsPerGroup == kStepsPerGroup - 1)
    ScheduleGroup<Ops, kFirstGroup + t / kStepsPerGroup>(x, next0, next1, nextWk0, nextWk1);
}

template <typename Ops, int kFirstGroup, int kStepsPerGroup, std::size_t... T>
void StepsAndGroups(std::index_sequence<T...>, std::uint32_t (&v)[5], const std::uint32_t* wk,
                    typename Ops::V (&x)[20], const std::uint8_t* next0, const std::uint8_t* next1,
                    std::uint32_t* nextWk0, std::uint32_t* nextWk1) {
  (StepAndGroup<Ops, kFirstGroup, kStepsPerGroup, static_cast<int>(T)>(v, wk, x, next0, next1, nextWk0, nextWk1),
   ...);
}

// Compresses one block from its words wk while computing groups
// kFirstGroup onwards of the next schedule, 80 / kStepsPerGroup of them.
template <typename Ops, int kFirstGroup, int kStepsPerGroup>
void CompressWhileScheduling(std::uint32_t state[5], const std::uint32_t* wk, typename Ops::V (&x)[20],
                             const std::uint8_t* next0, const std::uint8_t* next1, std::uint32_t* nextWk0,
                             std::uint32_t* nextWk1) {
  std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
  StepsAndGroups<Ops, kFirstGroup, kStepsPerGroup>(std::make_index_sequence<80>{}, v, wk, x, next0, next1, nextWk0,
                                                    nextWk1);
  for (int i = 0; i < 5; ++i) state[i] += v[i];
}

// The block function's body: `count` blocks (at least 1), kBlocks (1 or 2)
// to a schedule, each set's schedule computed while the set before it is
// compressed. Where a schedule holds two blocks and one is left, it takes
// that block twice.
template <typename Ops, int kBlocks>
void BlocksScheduled(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  static_assert(kBlocks == 1 || kBlocks == 2);
  constexpr int kStepsPerGroup = 4 * kBlocks;
  alignas(16) std::uint32_t wk[2][kBlocks][80];
  const auto second = [](const std::uint8_t* set, std::size_t left) { return left >= 2 ? set + 64 : set; };
  typename Ops::V x[20];
  ScheduleGroups<Ops>(std::make_index_sequence<20>{}, x, blocks, second(blocks, count), wk[0][0],
                      wk[0][kBlocks - 1]);
  WordsToMemory(wk[0][0]);
  int current = 0;
  for (; count > kBlocks; count -= kBlocks, blocks += 64 * kBlocks, current ^= 1) {
    const std::uint8_t* next = blocks + 64 * kBlocks;
    const std::uint8_t* nextSecond = second(next, count - kBlocks);
    std::uint32_t* nextWk0 = wk[current ^ 1][0];
    std::uint32_t* nextWk1 = wk[current ^ 1][kBlocks - 1];
    CompressWhileScheduling<Ops, 0, kStepsPerGroup>(state, wk[current][0], x, next, nextSecond, nextWk0, nextWk1);
    if constexpr (kBlocks == 2)
      CompressWhileScheduling<Ops, 10, kStepsPerGroup>(state, wk[current][1], x, next, nextSecond, nextWk0, nextWk1);
    WordsToMemory(nextWk0);
  }
  CompressFromWords(state, wk[current][0]);
  if (kBlocks == 2 && count == 2) CompressFromWords(state, wk[current][1]);
}

}  // namespace sha1
