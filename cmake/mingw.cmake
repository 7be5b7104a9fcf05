# What both Windows toolchains share; ULVO_MINGW_TRIPLET names the target.
set(CMAKE_SYSTEM_NAME Windows)
# The posix thread model: the win32 one has no std::thread, std::jthread
# nor std::mutex in GCC 12.
set(CMAKE_C_COMPILER ${ULVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ULVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ULVO_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ULVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Linked statically, the program needs no DLL but the system's own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
