# Build for WebAssembly with Debian's emscripten: scripts/cross web. Every
# program is bin/NAME.js with bin/NAME.wasm beside it, run under node on
# the machine's real file system (-sNODERAWFS=1, set in the top
# CMakeLists.txt), so that a program reads and writes the files of its
# working directory as it does on Linux.
#
# The emulator that runs every built program and test binary is node with
# the launcher web/node/run.js, which runs the program in a worker thread
# so that node's main thread stays free to take a Ctrl-C (common/
# signals_web.cc), and which hides node's global fetch from emscripten
# 3.1.6's loader; the test binaries start through it on node's main thread
# (--main-thread), where they may change their working directory. Debian's emcc finds its
# JavaScript tools (acorn) only with NODE_PATH=/usr/share/nodejs, set here
# for every compile and link.
#
# CROSS_PREFIX: the folders with libraries built for WebAssembly
# (GoogleTest), searched as the target's own. Only those: emscripten's
# sysroot also holds an SDL2 configuration that resolves to a port
# downloaded at build time, which this build never uses (BUILD_VIEWER is
# off for the node build; the page draws on a canvas of its own).

set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
find_program(WEB_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WEB_NODE} ${CMAKE_CURRENT_LIST_DIR}/../web/node/run.js)
# The test binaries run on node's main thread (cmake/add_program.cmake).
set(WEB_TEST_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR} --main-thread)
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)

set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs under test run under node.
set(TEST_TARGET node CACHE STRING "The machine the programs under test run on")
