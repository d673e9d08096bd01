# Cross build for i386 (i686-linux-gnu: 32-bit long, size_t and pointers,
# x87 floating point) with Debian's cross compiler, run under qemu-i386:
# scripts/cross i386.
set(CROSS_TRIPLE i686-linux-gnu)
set(CROSS_PROCESSOR i686)
set(CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross_toolchain.cmake)
