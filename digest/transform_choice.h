// Which block functions the engines use. They are chosen once, from what the
// processor offers; the program never changes that choice. Tests and
// `ulvo-hashfile --portable` force the portable functions, so that every
// path meets the same checks on any machine.
#pragma once

#include <string_view>

#include "digest/fastest_transforms.h"

void UsePortableTransforms(bool portable);

// For tests and benchmarks: SHA-1 runs on `path` (one of
// Sha1PathsThisProcessorRuns()) until the choice is made again;
// UsePortableTransforms(false) goes back to the fastest.
void UseSha1Path(const Sha1Path& path);

// For tests: puts `paths` in the place of the fastest ones this processor
// was found to run, and gives back the ones it replaces; the choice of
// UsePortableTransforms(false) is made from them from then on. A test puts
// in a stand-in for a faster function the processor lacks, or a slow one.
FastestPaths ReplaceFastestPaths(const FastestPaths& paths);

// The block functions that run now: "avx512" or "portable" for MD5; "sha-ni",
// "avx2", "ssse3" or "portable" for SHA-1.
std::string_view ActiveMd5PathName();
std::string_view ActiveSha1PathName();
