// What an x86 processor says of itself (CPUID) and what the operating
// system saves of its registers (XGETBV): the words from which the
// processor-specific block functions decide whether they can run. Their
// checks take the words as an argument, so that they can be checked against
// any processor, not only the one at hand. Built for x86 only.
#pragma once

#include <cstdint>

struct CpuidWords {
  std::uint32_t leaf1Ecx = 0;    // CPUID leaf 1, ECX: SSSE3, SSE4.1, OSXSAVE, AVX
  std::uint32_t leaf7Ebx = 0;    // CPUID leaf 7, subleaf 0, EBX: AVX2, BMI1, BMI2, SHA, AVX-512
  std::uint64_t savedState = 0;  // XCR0, the register state the system saves; 0 without OSXSAVE
};

// This processor's words, asked of it once.
const CpuidWords& ThisProcessor();
