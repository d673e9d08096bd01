# Cross build for armhf (arm-linux-gnueabihf: ARMv7, 32-bit long, size_t,
# pointers and time_t) with Debian's cross compiler, run under qemu-arm:
# scripts/cross armhf.
set(CROSS_TRIPLE arm-linux-gnueabihf)
set(CROSS_PROCESSOR armv7l)
set(CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross_toolchain.cmake)
