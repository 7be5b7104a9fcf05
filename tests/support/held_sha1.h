// A slow SHA-1 lane, made slow on demand: while a HeldSha1 lives, the SHA-1
// engine waits at its first block until Release is called, and then works
// as the portable one; MD5 works as the portable one and counts what it
// takes in. A real file cannot make one digest of a run fall
// behind the other; this does, through the seam that chooses the block
// functions (ReplaceFastestPaths).
#pragma once

#include "digest/path_choice.h"

class HeldSha1 {
 public:
  HeldSha1();
  // Releases the lane, and puts the block functions back as they were.
  ~HeldSha1();
  HeldSha1(const HeldSha1&) = delete;
  HeldSha1& operator=(const HeldSha1&) = delete;

  // Whether the SHA-1 engine has come to the hold and waits there.
  static bool Waiting();
  // How many bytes the MD5 engine has compressed since the hold was made.
  static std::uint64_t Md5BytesTaken();
  // Lets the SHA-1 engine go on, now and from now on.
  static void Release();

 private:
  FastestPaths replaced_;
};
