// SHA-1 with the x86 SHA extensions (SHA-NI). Built only for x86 processors;
// elsewhere none of this exists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/paths.h"
#include "digest/x86_cpuid.h"

// Needs the SHA extensions, SSSE3 and SSE4.1: call only where
// ProcessorHasShaExtensions() is true.
void Sha1BlocksShaNi(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);
inline constexpr Sha1Path kShaNiSha1Path{Sha1BlocksShaNi, "sha-ni"};

// Whether the processor has all three, as CPUID reports them.
bool ProcessorHasShaExtensions(const CpuidWords& processor = ThisProcessor());
