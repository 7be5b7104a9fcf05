// The paths this processor runs, and the fastest of them, from a source
// file per kind of processor (chosen by the build). The caller asks once
// and keeps the answer.
#pragma once

#include <vector>

#include "digest/paths.h"

Md5Path FastestMd5Path();
Sha1Path FastestSha1Path();

// Every path this processor runs, the portable one first: what tests and
// benchmarks take each in turn. For SHA-1 the fastest comes last; for MD5
// the fastest is found by timing (FastestMd5Path).
std::vector<Md5Path> Md5PathsThisProcessorRuns();
std::vector<Sha1Path> Sha1PathsThisProcessorRuns();
