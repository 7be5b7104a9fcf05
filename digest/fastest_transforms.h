// The fastest block functions the processor runs, one source file per kind
// of processor (chosen by the build).
#pragma once

#include <vector>

#include "digest/transforms.h"

template <typename BlockFunction>
struct BlockPath {
  BlockFunction blocks;
  const char* name;  // "portable", or the instructions it uses
};
using Md5Path = BlockPath<Md5BlockFunction>;
using Sha1Path = BlockPath<Sha1BlockFunction>;

// Ask the processor; the caller asks once and keeps the answer.
Md5Path FastestMd5Path();
Sha1Path FastestSha1Path();

// Every SHA-1 path this processor runs, the portable one first and the
// fastest last: what tests and benchmarks take each in turn.
std::vector<Sha1Path> Sha1PathsThisProcessorRuns();

struct FastestPaths {
  Md5Path md5;
  Sha1Path sha1;
};

// The portable paths, which run anywhere.
inline constexpr Md5Path kPortableMd5Path{Md5BlocksPortable, "portable"};
inline constexpr Sha1Path kPortableSha1Path{Sha1BlocksPortable, "portable"};
