# The part of a cross toolchain file (cmake/toolchain-<arch>.cmake) that
# every target shares: Debian's cross compiler for CROSS_TRIPLE, the
# target's libraries from its sysroot /usr/<triple> and from the folders in
# CROSS_PREFIX (where scripts/cross installs GoogleTest built for the
# target), and, unless this machine runs them, qemu-user as the emulator
# that runs every built program and test binary. The emulator is the static qemu build, so that a library
# preloaded for the program (LD_PRELOAD) is the target's and never meets the
# host's loader. The target's loader looks in the sysroot's lib/ first
# (LD_LIBRARY_PATH set in the target's environment only): otherwise it follows
# the host's /etc/ld.so.cache, which on a host with the target's
# architecture added through multiarch (i386 for wine, say) names the
# host's own copy of the target's C library, of another release than the
# sysroot's loader, and the program hangs in its first fork.
#
# Where this machine runs the target's programs itself (CROSS_RUNS_HERE,
# set by the including file: i386 on x86-64), there is no emulator and the
# programs under test run natively.
#
# REQUIRES: CROSS_TRIPLE (aarch64-linux-gnu), CROSS_PROCESSOR (aarch64) and
# CROSS_QEMU (qemu-aarch64) set by the including file.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CROSS_PROCESSOR})
set(CROSS_SYSROOT /usr/${CROSS_TRIPLE})

set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++)

# Passed on to the try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${CROSS_SYSROOT} ${CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(CROSS_RUNS_HERE)
  # This machine runs the target's programs itself, with its own copy of
  # the target's C and C++ libraries: no emulator.
  set(TEST_TARGET native CACHE STRING "The machine the programs under test run on")
else()
  find_program(CROSS_EMULATOR NAMES ${CROSS_QEMU}-static ${CROSS_QEMU} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR} -L ${CROSS_SYSROOT}
      -E LD_LIBRARY_PATH=${CROSS_SYSROOT}/lib)
  # The programs under test run under qemu-user.
  set(TEST_TARGET qemu CACHE STRING "The machine the programs under test run on")
endif()
