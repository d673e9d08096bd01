# add_program and add_unit_test, the two ways a target enters the build,
# and add_man_page, the one way a manual page does.

include(${CMAKE_CURRENT_LIST_DIR}/target_test.cmake)

find_program(GZIP gzip)
include(${CMAKE_CURRENT_LIST_DIR}/windows/resources.cmake)

# add_man_page(SOURCE DOCDIR): the manual page SOURCE (man/NAME.SECTION)
# made for the build folder (build/man/NAME.SECTION, for man -l and the
# tests) and installed, gzipped as Debian ships man pages, to the man
# folder of its section. The page carries the version of the build and the
# documentation folder DOCDIR (relative to the install prefix) where the
# examples are installed: in the build folder's page that of the
# configured prefix, in the installed page that of the prefix the install
# is made to (cmake --install --prefix), so the page is made again at
# install time.
function(add_man_page source docdir)
  get_filename_component(file ${source} NAME)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${file})
  set(DOCDIR ${CMAKE_INSTALL_PREFIX}/${docdir})
  configure_file(${source} ${PROJECT_BINARY_DIR}/man/${file} @ONLY)
  set(installed ${PROJECT_BINARY_DIR}/man/installed/${file})
  set(pack "")
  if(GZIP)
    set(pack "execute_process(COMMAND ${GZIP} -9nf ${installed} COMMAND_ERROR_IS_FATAL ANY)
              set(installed ${installed}.gz)")
  endif()
  install(CODE "
    set(PROJECT_VERSION ${PROJECT_VERSION})
    set(DOCDIR \"\${CMAKE_INSTALL_PREFIX}/${docdir}\")
    set(installed ${installed})
    configure_file(${source} \${installed} @ONLY)
    ${pack}
    file(INSTALL \${installed} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man${section}\")")
endfunction()

# add_program(NAME MAIN [DOCDIR dir] LIBS lib... [FUZZ HEADER RUN STATUSES]
#             [WINDOW] [PAGE source... PAGE_LIBS lib...])
#
# The program NAME built from MAIN to bin/NAME, linked with LIBS and the
# shared option handling (--help, -h, --version). It is installed to bin/
# with its man page man/NAME.1 (gzipped, as Debian ships man pages, and
# naming the documentation folder of the install) and its example
# examples/NAME/ in its documentation folder DOCDIR (relative to the
# install prefix; CMAKE_INSTALL_DOCDIR when not given), and listed in the
# global property PROGRAMS and in programs.txt of the build folder (for
# scripts/demo, with "window" or "files" after the name). With BUILD_TESTING it
# gets its per-program tests: the example run (not for a WINDOW program,
# which needs a display), the same run under valgrind, the option answers,
# and the man page check. FUZZ names the header, the run routine and the
# allowed exit statuses (a comma list) of its fuzz target in fuzz/.
#
# Every program is listed, in the order of the calls, in the global property
# PAGE_PROGRAMS for the WebAssembly page (web/): a console program's page
# form is its MAIN with its LIBS; a WINDOW program's is built from the PAGE
# sources with PAGE_LIBS (the page's canvas in place of SDL2). A WINDOW
# program is built only with BUILD_VIEWER (it needs SDL2); without it only
# its page form is declared.
function(add_program name main)
  cmake_parse_arguments(P "WINDOW" "DOCDIR" "LIBS;FUZZ;PAGE;PAGE_LIBS" ${ARGN})
  if(NOT P_DOCDIR)
    set(P_DOCDIR ${CMAKE_INSTALL_DOCDIR})
  endif()
  set_property(GLOBAL APPEND PROPERTY PAGE_PROGRAMS ${name})
  set_property(GLOBAL PROPERTY PROGRAM_${name}_MAIN ${CMAKE_CURRENT_SOURCE_DIR}/${main})
  set_property(GLOBAL PROPERTY PROGRAM_${name}_LIBS ${P_LIBS})
  set_property(GLOBAL PROPERTY PROGRAM_${name}_WINDOW ${P_WINDOW})
  list(TRANSFORM P_PAGE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_property(GLOBAL PROPERTY PROGRAM_${name}_PAGE ${P_PAGE})
  set_property(GLOBAL PROPERTY PROGRAM_${name}_PAGE_LIBS ${P_PAGE_LIBS})
  if(P_WINDOW AND NOT BUILD_VIEWER)
    return()
  endif()
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${P_LIBS} common_options)
  target_link_options(${name} PRIVATE ${NODE_LINK_OPTIONS})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${NODE_LINK_DEPENDS})
  target_compile_definitions(${name} PRIVATE PROGRAM_NAME="${name}")
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A Windows program carries its manifest and version resource.
  if(WIN32)
    windows_program_resources(${name})
  endif()

  add_man_page(${PROJECT_SOURCE_DIR}/man/${name}.1 ${P_DOCDIR})
  set(page ${PROJECT_BINARY_DIR}/man/${name}.1)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/${name}
          DESTINATION ${P_DOCDIR}/examples)

  set_property(GLOBAL APPEND PROPERTY PROGRAMS ${name})
  if(P_WINDOW)
    file(APPEND ${PROJECT_BINARY_DIR}/programs.txt "${name} window\n")
  else()
    file(APPEND ${PROJECT_BINARY_DIR}/programs.txt "${name} files\n")
    set_property(GLOBAL APPEND PROPERTY STRICT_PROGRAMS ${name})
  endif()
  if(P_FUZZ)
    set_property(GLOBAL PROPERTY PROGRAM_${name}_FUZZ ${P_FUZZ})
  endif()

  if(NOT BUILD_TESTING)
    return()
  endif()
  set(run_example ${PROJECT_SOURCE_DIR}/scripts/run_example)
  set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  if(NOT P_WINDOW)
    add_test(NAME example.${name} COMMAND ${run_example} ${bin} ${name} --quiet)
  endif()
  # The example once more under valgrind, which runs Linux programs of its
  # own processor without a sanitizer's runtime. Without a display the
  # viewer reads its input and reports that no window can be opened; that
  # path is what runs. valgrind's debugger link stays off (--vgdb=no): with
  # it valgrind writes a file of its own into the temporary folder before
  # the program starts, and stops there in a twentieth of a second,
  # whatever the program, when that write finds no room (a disk filled for
  # a moment by the builds and the large inputs of other runs).
  set(runner "${VALGRIND} --quiet --vgdb=no --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible --show-leak-kinds=definite,indirect,possible")
  set(env_args "")
  if(P_WINDOW)
    set(env_args -u DISPLAY -u WAYLAND_DISPLAY CHECK=0)
  endif()
  add_target_test(NAME valgrind.${name}
    NEEDS valgrind own-processor-linux plain-runtime
    COMMAND env ${env_args} RUNNER=${runner} ${run_example} ${bin} ${name} --quiet)
  set_tests_properties(valgrind.${name} PROPERTIES LABELS valgrind)
  # A Windows program gives its system's own reason texts, not Linux's.
  # A WebAssembly program is named without its .js, as a person types it.
  set(program_file $<TARGET_FILE:${name}>)
  if(EMSCRIPTEN)
    set(program_file ${bin}/${name})
  endif()
  add_test(NAME options.${name}
           COMMAND env SYSTEM_REASONS=$<IF:$<BOOL:${WIN32}>,own,linux>
                   ${PROJECT_SOURCE_DIR}/blackbox/options_test.sh ${program_file}
                   ${PROJECT_NAME} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}/examples/${name})
  # The page's EXIT STATUS names at least every status the fuzz target
  # accepts, which are all that an input can give.
  set(statuses "")
  if(P_FUZZ)
    list(GET P_FUZZ 2 statuses)
    string(REPLACE "," ";" statuses "${statuses}")
  endif()
  if(PROGRAM_RUNNER)
    set(started options.${name})
    if(NOT P_WINDOW)
      list(APPEND started example.${name})
    endif()
    set_tests_properties(${started} PROPERTIES ENVIRONMENT "RUNNER=${PROGRAM_RUNNER}")
  endif()
  add_test(NAME man.${name}
           COMMAND ${PROJECT_SOURCE_DIR}/man/page_test.sh ${page} ${statuses})
endfunction()

# add_unit_test(NAME SOURCE... LIBS lib...): a GoogleTest binary built to
# tests/NAME, told the machine it runs on (testing/target_needs.h), whose
# tests ctest lists one by one, a parameterised test under
# the name its generator gives (never the bytes of its parameter), each
# name after PREFIX when one is given. Nothing without BUILD_TESTING.
function(add_unit_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(T "" "PREFIX" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} common_testing GTest::gtest GTest::gtest_main)
  target_link_options(${name} PRIVATE ${NODE_LINK_OPTIONS})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${NODE_LINK_DEPENDS})
  # A WebAssembly test binary runs on node's main thread, where it may
  # change its working directory (a worker thread may not), not through
  # the programs' launcher (cmake/toolchain-web.cmake).
  if(EMSCRIPTEN)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${WEB_TEST_EMULATOR}")
  endif()
  # The machine the tests run on (testing/target_needs.h).
  target_compile_definitions(${name} PRIVATE TEST_TARGET="${TEST_TARGET}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_PREFIX "${T_PREFIX}")
endfunction()
