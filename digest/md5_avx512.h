// MD5 with AVX-512, on one element of each register: each auxiliary
// function is one vpternlogd and each rotation one vprold, which shortens an operation's chain of dependent
// instructions from 4 or 5 to 4. It pays only where vector integer
// instructions take one cycle (Intel's cores); where they take two (AMD's
// Zen 4 and 5) it is slower than the portable function. Built for x86 only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/paths.h"
#include "digest/x86_cpuid.h"

// Needs AVX-512F and AVX-512VL, enabled by the operating system: call only
// where ProcessorHasAvx512Vl() is true.
void Md5BlocksAvx512(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count);
inline constexpr Md5Path kAvx512Md5Path{Md5BlocksAvx512, "avx512"};

// Whether the processor has AVX-512F and AVX-512VL (CPUID) and the operating
// system saves their registers (XGETBV).
bool ProcessorHasAvx512Vl(const CpuidWords& processor = ThisProcessor());
