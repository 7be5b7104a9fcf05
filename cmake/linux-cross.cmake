# What the Linux cross toolchains share: Debian's cross compiler for
# ULVO_CROSS_TRIPLET, and its programs run here by QEMU's user-mode
# emulator ULVO_QEMU (from qemu-user-static), with that processor's C and
# C++ libraries from the cross compiler's own folder. Only the toolkit-free
# core and its tests are built so.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ULVO_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ULVO_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${ULVO_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR env;ULVO_EMULATED_BY=${ULVO_QEMU};/usr/bin/${ULVO_QEMU};-L;/usr/${ULVO_CROSS_TRIPLET})
# Linked statically, a program loads nothing at run time: QEMU's i386
# emulator hung in the first thread's start-up of every dynamically linked
# i386 program here, and ran the same program linked statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
