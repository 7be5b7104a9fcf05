// The SHA-1 paths an x86 processor runs, told from its features apart from
// the processor itself, so that the list can be checked for any processor.
// Built for x86 only.
#pragma once

#include <vector>

#include "digest/paths.h"
#include "digest/x86_cpuid.h"

// What the SHA-1 block functions need of an x86 processor.
struct Sha1Features {
  bool shaExtensions = false;  // SHA, SSSE3 and SSE4.1
  bool avx2 = false;           // AVX2, BMI1 and BMI2, saved by the system
  bool ssse3 = false;
};

// The processor's, from what CPUID and XGETBV report.
Sha1Features ProcessorSha1Features(const CpuidWords& processor = ThisProcessor());

// Every SHA-1 path a processor with `features` runs, the portable one first
// and the fastest last: the SHA extensions do four steps an instruction; the
// others run the same scalar step chain and differ in how much of the
// schedule each vector instruction computes (two blocks' words with AVX2,
// one block's with SSSE3).
std::vector<Sha1Path> Sha1PathsFor(const Sha1Features& features);
