// SHA-1 with the message schedules of two blocks at once in AVX2 vector
// registers (one block in each 128-bit half), and the step chain in scalar
// registers: for x86 processors without the SHA extensions. Built for x86
// only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/paths.h"
#include "digest/x86_cpuid.h"

// Needs AVX2, BMI1 and BMI2, enabled by the operating system: call only
// where ProcessorHasAvx2() is true.
void Sha1BlocksAvx2(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
inline constexpr Sha1Path kAvx2Sha1Path{Sha1BlocksAvx2, "avx2"};

// Whether the processor has AVX2, BMI1 and BMI2 (CPUID) and the operating
// system saves the SSE and AVX registers (XGETBV).
bool ProcessorHasAvx2(const CpuidWords& processor = ThisProcessor());
