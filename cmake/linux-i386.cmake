# Linux on 32-bit x86 (Debian's i386 port): Debian's i386, cross-built.
set(ULVO_CROSS_TRIPLET i686-linux-gnu)
set(ULVO_QEMU qemu-i386-static)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
