# Cross build for arm64 (aarch64-linux-gnu) with Debian's cross compiler, run under
# qemu-aarch64: scripts/cross arm64.
set(CROSS_TRIPLE aarch64-linux-gnu)
set(CROSS_PROCESSOR aarch64)
set(CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross_toolchain.cmake)
