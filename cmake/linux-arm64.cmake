# Linux on 64-bit ARM (Raspberry Pi 3 and later, ARM laptops and servers): Debian's arm64, cross-built.
set(ULVO_CROSS_TRIPLET aarch64-linux-gnu)
set(ULVO_QEMU qemu-aarch64-static)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
