# Linux on 32-bit ARM with hardware floating point: Debian's armhf, cross-built.
set(ULVO_CROSS_TRIPLET arm-linux-gnueabihf)
set(ULVO_QEMU qemu-arm-static)
set(CMAKE_SYSTEM_PROCESSOR armv7)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
