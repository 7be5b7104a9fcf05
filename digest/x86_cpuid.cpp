/*
 * Queries the processor at the first ThisProcessor() call and returns the same cached words from
 * then on.
 */
#include "digest/x86_cpuid.h"

#include <cpuid.h>

namespace {

CpuidWords AskTheProcessor() {
  CpuidWords words;
  unsigned eax, ebx, ecx, edx;
  // If a leaf is unsupported, its word stays 0 and its features read as absent.
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) words.leaf1Ecx = ecx;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) words.leaf7Ebx = ebx;
  // XGETBV faults unless the system has enabled it (OSXSAVE).
  if (words.leaf1Ecx & bit_OSXSAVE) {
    unsigned low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    words.savedState = std::uint64_t{high} << 32 | low;
  }
  return words;
}

}  // namespace

const CpuidWords& ThisProcessor() {
  static const CpuidWords words = AskTheProcessor();
  return words;
}
