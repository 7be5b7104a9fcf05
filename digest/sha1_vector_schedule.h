// SHA-1's message schedule four words at a time in vector registers, after
// Intel's published method ("Improving the Performance of the Secure Hash
// Algorithm (SHA-1)", Locktyukhin): words 16 to 31 from the recurrence of
// FIPS 180-1, W[t] = ROTL1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]), with the
// last word of each group mended since it needs the first of the same group;
// words 32 to 79 from the equivalent W[t] = ROTL2(W[t-6] ^ W[t-16] ^ W[t-28]
// ^ W[t-32]), whose words all lie in earlier groups.
//
// Shared by the block functions of several instruction sets, each in a file
// of its own. The including file defines ULVO_SHA1_VECTOR_TARGET (its target
// attribute) and passes an Ops type with, for its vector type V:
//   V Load(p0, p1)        the four big-endian words at p0 (and at p1, in
//                         the upper lanes, where V holds two blocks)
//   V Add/Xor(V, V), V Constant(std::uint32_t)
//   V ShiftLeft/ShiftRight(V, int bits)     on each 32-bit word
//   V AlignWords2(V high, V low)   (low[2], low[3], high[0], high[1])
//   V NextWords(V x)               (x[1], x[2], x[3], 0)
//   V LastWordFromFirst(V x)       (0, 0, 0, x[0])
//   void Store(wk0, wk1, i, V)     words 4i to 4i+3 of one block (two)
// each on every 128-bit lane alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/force_inline.h"

#ifndef ULVO_SHA1_VECTOR_TARGET
#error "define ULVO_SHA1_VECTOR_TARGET before including sha1_vector_schedule.h"
#endif

namespace {

constexpr std::uint32_t kSha1Constants[4] = {0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6};

template <typename Ops, typename V>
ULVO_SHA1_VECTOR_TARGET ULVO_FORCE_INLINE V RotateLeft(V x, int n) {
  return Ops::Xor(Ops::ShiftLeft(x, n), Ops::ShiftRight(x, 32 - n));
}

// Group i: W[4i] to W[4i+3], from the groups before it.
template <typename Ops, int i, typename V>
ULVO_SHA1_VECTOR_TARGET ULVO_FORCE_INLINE void Group(V (&x)[20], const std::uint8_t* block0,
                                                     const std::uint8_t* block1) {
  if constexpr (i < 4) {
    x[i] = Ops::Load(block0 + 16 * i, block1 + 16 * i);
  } else if constexpr (i < 8) {
    const V partial = Ops::Xor(Ops::Xor(x[i - 4], Ops::AlignWords2(x[i - 3], x[i - 4])),
                               Ops::Xor(x[i - 2], Ops::NextWords(x[i - 1])));
    const V rotated = RotateLeft<Ops>(partial, 1);
    // The last word still lacks ROTL1(W[4i]), the group's own first word.
    x[i] = Ops::Xor(rotated, RotateLeft<Ops>(Ops::LastWordFromFirst(rotated), 1));
  } else {
    x[i] = RotateLeft<Ops>(Ops::Xor(Ops::Xor(x[i - 8], x[i - 7]),
                                    Ops::Xor(Ops::AlignWords2(x[i - 1], x[i - 2]), x[i - 4])), 2);
  }
}

// Group i of the schedule, with K added and stored.
template <typename Ops, int i, typename V>
ULVO_SHA1_VECTOR_TARGET ULVO_FORCE_INLINE void ScheduleGroup(V (&x)[20], const std::uint8_t* block0,
                                                             const std::uint8_t* block1, std::uint32_t* wk0,
                                                             std::uint32_t* wk1) {
  Group<Ops, i>(x, block0, block1);
  Ops::Store(wk0, wk1, i, Ops::Add(x[i], Ops::Constant(kSha1Constants[i / 5])));
}

template <typename Ops, typename V, std::size_t... I>
ULVO_SHA1_VECTOR_TARGET ULVO_FORCE_INLINE void ScheduleGroups(std::index_sequence<I...>, V (&x)[20],
                                                              const std::uint8_t* block0, const std::uint8_t* block1,
                                                              std::uint32_t* wk0, std::uint32_t* wk1) {
  (ScheduleGroup<Ops, static_cast<int>(I)>(x, block0, block1, wk0, wk1), ...);
}

// The words are read from memory by the steps, each as an operand of its
// add. Left to itself the compiler keeps them in vector registers and moves
// each to a scalar one with two more instructions, which made these
// functions slower than the portable one.
ULVO_FORCE_INLINE void WordsToMemory(std::uint32_t* wk) { __asm__ volatile("" : : "r"(wk) : "memory"); }

// Step t of a block whose words are ready, then, after every
// kStepsPerGroup-th step, one group of the next schedule: the vector
// instructions run in the gaps the scalar step chain leaves.
template <typename Ops, int kFirstGroup, int kStepsPerGroup, int t, typename V>
ULVO_SHA1_VECTOR_TARGET ULVO_FORCE_INLINE void StepAndGroup(std::uint32_t (&v)[5], const std::uint32_t* wk,
                                                            V (&x)[20], const std::uint8_t* next0,
                                                            const std::uint8_t* next1, std::uint32_t* nextWk0,
                                                            std::uint32_t* nextWk1) {
  sha1_scheduled::Step<t>(v, wk);
  if constexpr (t % kStepsPerGroup == kStepsPerGroup - 1)
    ScheduleGroup<Ops, kFirstGroup + t / kStepsPerGroup>(x, next0, next1, nextWk0, nextWk1);
}

template <typename Ops, int kFirstGroup, int kStepsPerGroup, typename V, std::size_t... T>
ULVO_SHA1_VECTOR_TARGET ULVO_FORCE_INLINE void StepsAndGroups(std::index_sequence<T...>, std::uint32_t (&v)[5],
                                                              const std::uint32_t* wk, V (&x)[20],
                                                              const std::uint8_t* next0, const std::uint8_t* next1,
                                                              std::uint32_t* nextWk0, std::uint32_t* nextWk1) {
  (StepAndGroup<Ops, kFirstGroup, kStepsPerGroup, static_cast<int>(T)>(v, wk, x, next0, next1, nextWk0, nextWk1),
   ...);
}

// Compresses one block from its words wk while computing groups
// kFirstGroup onwards of the next schedule, 80 / kStepsPerGroup of them.
template <typename Ops, int kFirstGroup, int kStepsPerGroup, typename V>
ULVO_SHA1_VECTOR_TARGET ULVO_FORCE_INLINE void CompressWhileScheduling(std::uint32_t state[5], const std::uint32_t* wk,
                                                                       V (&x)[20], const std::uint8_t* next0,
                                                                       const std::uint8_t* next1,
                                                                       std::uint32_t* nextWk0, std::uint32_t* nextWk1) {
  std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
  StepsAndGroups<Ops, kFirstGroup, kStepsPerGroup>(std::make_index_sequence<80>{}, v, wk, x, next0, next1, nextWk0,
                                                    nextWk1);
  for (int i = 0; i < 5; ++i) state[i] += v[i];
}

// The block function: `count` blocks, kBlocks (1 or 2) to a schedule, each
// set's schedule computed while the set before it is compressed. Where a
// schedule holds two blocks and one is left, it takes that block twice.
template <typename Ops, int kBlocks>
ULVO_SHA1_VECTOR_TARGET ULVO_FORCE_INLINE void Sha1BlocksScheduled(std::uint32_t state[5], const std::uint8_t* blocks,
                                                                   std::size_t count) {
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
  sha1_scheduled::CompressScheduled(state, wk[current][0]);
  if (kBlocks == 2 && count == 2) sha1_scheduled::CompressScheduled(state, wk[current][1]);
}

}  // namespace
