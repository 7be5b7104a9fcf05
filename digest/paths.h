// A path is one way an engine compresses its blocks: a block function and
// the name it goes by. The portable paths run anywhere; a
// processor-specific one runs where the processor has what it needs, and
// gives the same results. Each block function compresses `count`
// consecutive 64-byte blocks into a chaining value.
#pragma once

#include <cstddef>
#include <cstdint>

using Md5Blocks = void (*)(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count);
using Sha1Blocks = void (*)(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);

template <typename Blocks>
struct Path {
  Blocks blocks;
  const char* name;  // "portable", or the instructions it uses
};
using Md5Path = Path<Md5Blocks>;
using Sha1Path = Path<Sha1Blocks>;
