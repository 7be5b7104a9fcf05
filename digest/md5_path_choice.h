// Which MD5 path an x86 processor runs: the choice, apart from the timings
// it is made from, so that the choice can be checked against any timings.
// Built for x86 only.
#pragma once

#include <chrono>
#include <vector>

#include "digest/paths.h"

// How long each function took over the same blocks, in alternating tries.
struct Md5Timings {
  std::vector<std::chrono::nanoseconds> portable, avx512;
};

// AVX-512 where the processor has it and it beat the portable function:
// each function's best try counts (the others were slowed by whatever else
// ran), and AVX-512 must be strictly faster; on a draw the portable
// function, which runs anywhere, stays.
Md5Path ChooseMd5Path(bool hasAvx512, const Md5Timings& timings);

// Times both functions, in alternating tries over the same blocks already
// in the cache, some tens of microseconds in all (so the processor must
// have AVX-512).
Md5Timings MeasureMd5Paths(Md5Blocks portable, Md5Blocks avx512);

// The path for a processor that has AVX-512 or not: ChooseMd5Path over the
// timings `measure` takes of Md5BlocksPortable and Md5BlocksAvx512, taken
// only where the processor has AVX-512. The program measures with
// MeasureMd5Paths; a test, with a stand-in that sees what it is handed.
using Md5Measure = Md5Timings (*)(Md5Blocks portable, Md5Blocks avx512);
Md5Path FastestMd5PathFor(bool hasAvx512, Md5Measure measure);
