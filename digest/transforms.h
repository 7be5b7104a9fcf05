// The block functions behind the engines' transforms. Each compresses
// `count` consecutive 64-byte blocks into a chaining value. The portable
// ones run anywhere; a processor-specific one, when the processor has what
// it needs, is chosen once and gives the same results.
#pragma once

#include <cstddef>
#include <cstdint>

using Md5BlockFunction = void (*)(std::uint32_t state[4], const std::uint8_t* blocks,
                                  std::size_t count);
using Sha1BlockFunction = void (*)(std::uint32_t state[5], const std::uint8_t* blocks,
                                   std::size_t count);

void Md5BlocksPortable(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count);
void Sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);

// The functions the engines use: chosen from the processor on first use.
Md5BlockFunction ActiveMd5Blocks();
Sha1BlockFunction ActiveSha1Blocks();
