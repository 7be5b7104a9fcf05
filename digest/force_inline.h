// Makes the compiler inline a function whatever its size.
#pragma once

#if defined(_MSC_VER)
#define ULVO_FORCE_INLINE __forceinline
#else
#define ULVO_FORCE_INLINE inline __attribute__((always_inline))
#endif
