// SHA-1 with the message schedule in SSSE3 vector registers, four words at
// a time, and the step chain in scalar registers: for x86 processors without
// the SHA extensions or AVX2. Built for x86 only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/paths.h"
#include "digest/x86_cpuid.h"

// Needs SSSE3: call only where ProcessorHasSsse3() is true.
void Sha1BlocksSsse3(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
inline constexpr Sha1Path kSsse3Sha1Path{Sha1BlocksSsse3, "ssse3"};

bool ProcessorHasSsse3(const CpuidWords& processor = ThisProcessor());
