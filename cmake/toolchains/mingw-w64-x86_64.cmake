# Cross build for 64-bit Windows with mingw-w64, posix thread model (std::thread and
# std::mutex come from winpthreads, linked statically like the rest of the runtime).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PELMAR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PELMAR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELMAR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PELMAR_MINGW_TRIPLET}-windres)

# Headers and libraries come from the mingw-w64 tree only; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PELMAR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthreads linked in, so a program needs nothing beyond the system's
# own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
