# Cross build for 64-bit Windows (x86_64-w64-mingw32) with Debian's
# mingw-w64 compiler in its POSIX threads flavour (the one whose libstdc++
# has std::thread and std::mutex), run under wine: scripts/cross windows.
#
# Every program is one standalone .exe: libgcc, libstdc++, winpthread and
# libssp are linked in statically (-static), so the only DLLs an .exe
# imports are Windows' own. The hardening that PE has (ASLR with
# high-entropy addresses, DEP, stack protector, _FORTIFY_SOURCE) is set by
# the top CMakeLists.txt under WIN32, beside the Linux flags.
#
# The emulator is wine with the wine prefix in WINE_PREFIX (a cache
# variable, build-windows/wineprefix unless told otherwise), in the
# environment that cmake/wine_exe sets. A wineserver kept alive for the prefix (scripts/targets/windows.sh)
# makes each start take milliseconds.
#
# CROSS_PREFIX: the folders with libraries built for the target
# (GoogleTest, SDL2), searched as the target's own.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CROSS_TRIPLE x86_64-w64-mingw32)
set(CROSS_SYSROOT /usr/${CROSS_TRIPLE})

set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CROSS_TRIPLE}-windres)
set(CMAKE_AR ${CROSS_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${CROSS_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

# Passed on to the try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_PREFIX WINE_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${CROSS_SYSROOT} ${CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Only static libraries: an import library (.dll.a) would leave a DLL to
# ship beside the .exe.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# Standalone executables: the compiler's and the threads' runtimes linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(NOT WINE_PREFIX)
  set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
endif()
set(WINE_PREFIX ${WINE_PREFIX} CACHE PATH "The wine prefix that the tests run the programs in")
find_program(CROSS_WINE NAMES wine REQUIRED)
# wine_exe sets wine's environment for the prefix and starts bin/NAME as
# bin/NAME.exe, the name every test gives.
set(CROSS_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine_exe)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR} ${WINE_PREFIX})
# The programs under test run under wine.
set(TEST_TARGET wine CACHE STRING "The machine the programs under test run on")
