# Linux on IBM Z, big-endian: Debian's s390x, cross-built.
set(ULVO_CROSS_TRIPLET s390x-linux-gnu)
set(ULVO_QEMU qemu-s390x-static)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
