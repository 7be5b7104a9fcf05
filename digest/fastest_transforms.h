// The fastest block functions the processor runs, one source file per kind
// of processor (chosen by the build).
#pragma once

#include "digest/transforms.h"

struct Sha1Path {
  Sha1BlockFunction blocks;
  const char* name;  // "sha-ni" or "portable"
};

// Asks the processor; the caller asks once and keeps the answer.
Sha1Path FastestSha1Path();

// The portable path, which runs anywhere.
inline constexpr Sha1Path kPortableSha1Path{Sha1BlocksPortable, "portable"};
