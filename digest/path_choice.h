// Which path each engine runs. The fastest paths this processor runs are
// found once, on first use, and the program never changes that choice.
// Tests and `ulvo-hashfile --portable` force the portable paths, so that
// every path meets the same checks on any machine.
#pragma once

#include <string_view>

#include "digest/paths.h"

// The block functions the engines run now, and their paths' names: "avx512"
// or "portable" for MD5; "sha-ni", "avx2", "ssse3" or "portable" for SHA-1.
Md5Blocks ActiveMd5Blocks();
Sha1Blocks ActiveSha1Blocks();
std::string_view ActiveMd5PathName();
std::string_view ActiveSha1PathName();

// With `portable`, both engines run their portable paths from now on;
// without, the fastest this processor runs.
void UsePortablePaths(bool portable);

// For tests and benchmarks: SHA-1 runs on `path` (one of
// Sha1PathsThisProcessorRuns()) until the choice is made again;
// UsePortablePaths(false) goes back to the fastest.
void UseSha1Path(const Sha1Path& path);

struct FastestPaths {
  Md5Path md5;
  Sha1Path sha1;
};

// For tests: puts `paths` in the place of the fastest ones this processor
// was found to run, and gives back the ones it replaces; the choice of
// UsePortablePaths(false) is made from them from then on. A test puts in a
// stand-in for a faster path the processor lacks, or a slow one.
FastestPaths ReplaceFastestPaths(const FastestPaths& paths);
