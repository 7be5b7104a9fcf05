// Whether the tests run under QEMU's user-mode emulation: a build for
// another processor whose tests run here (cmake/linux-cross.cmake sets
// ULVO_EMULATED_BY). There a few things of the system are QEMU's own or the
// cross compiler's, not what a real system of that processor has; a test
// that depends on one is skipped there and says which.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

inline bool UnderEmulation() { return std::getenv("ULVO_EMULATED_BY") != nullptr; }

#define SKIP_UNDER_EMULATION(why) \
  if (UnderEmulation()) GTEST_SKIP() << "not under " << std::getenv("ULVO_EMULATED_BY") << ": " << why
