# Cross build for i386 (i686-linux-gnu: 32-bit long, size_t and pointers,
# x87 floating point) with Debian's cross compiler: scripts/cross i386. An
# x86-64 machine runs i386 programs itself, with the 32-bit C and C++
# libraries in /lib32 (Debian's libc6-i386 and lib32stdc++6, which
# scripts/cross installs); any other machine runs them under qemu-i386.
set(CROSS_TRIPLE i686-linux-gnu)
set(CROSS_PROCESSOR i686)
set(CROSS_QEMU qemu-i386)
if(CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(CROSS_RUNS_HERE ON)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/cross_toolchain.cmake)
