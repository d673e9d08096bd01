# Cross build for s390x (s390x-linux-gnu, big-endian) with Debian's cross compiler, run under
# qemu-s390x: scripts/cross s390x.
set(CROSS_TRIPLE s390x-linux-gnu)
set(CROSS_PROCESSOR s390x)
set(CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross_toolchain.cmake)
