# add_target_test, the way a whole test enters the build when it cannot run
# on every machine that the programs under test may run on (TEST_TARGET in
# the top CMakeLists.txt), nor in every build.

include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

# add_target_test(NAME name [NEEDS need...] [SKIP reason]
#                 COMMAND command [arg...])
#
# The test NAME with COMMAND, as add_test makes it, unless it cannot run
# here: when the machine or the build lacks one of the NEEDS (the need
# words of testing/targets.def, which give the reason: test_lack in
# cmake/targets.cmake), or when a SKIP reason is given and not empty (for a
# reason that is not the machine's, such as a build without the tools of
# the Debian packages). Then NAME is a test that prints "cannot run here:
# REASON" and is counted as skipped, so that every run shows it with its
# reason, in ctest's verbose output and in its JUnit file. Properties set
# on NAME afterwards (set_tests_properties) apply to either form.
function(add_target_test)
  cmake_parse_arguments(T "" "NAME;SKIP" "NEEDS;COMMAND" ${ARGN})
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_target_test: unknown words ${T_UNPARSED_ARGUMENTS}")
  endif()
  if("${T_NAME}" STREQUAL "" OR "${T_COMMAND}" STREQUAL "")
    message(FATAL_ERROR "add_target_test needs NAME and COMMAND")
  endif()
  test_lack(reason ${T_NEEDS})
  if(reason STREQUAL "" AND T_SKIP)
    set(reason "${T_SKIP}")
  endif()
  if(reason STREQUAL "")
    add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
  else()
    add_test(NAME ${T_NAME} COMMAND ${CMAKE_COMMAND} -E echo "cannot run here: ${reason}")
    set_tests_properties(${T_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "^cannot run here: ")
  endif()
endfunction()
