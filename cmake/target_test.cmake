# add_target_test, the way a whole test enters the build when it cannot run
# on every machine that the programs under test may run on (TEST_TARGET in
# the top CMakeLists.txt).

# add_target_test(NAME name [SKIP_ON target reason]... [SKIP reason]
#                 COMMAND command [arg...])
#
# The test NAME with COMMAND, as add_test makes it, unless it cannot run
# here: when TEST_TARGET is one of the targets after SKIP_ON (native, qemu,
# wine, node), or when a SKIP reason is given and not empty (for a reason
# that is not the target's, such as the processor). Then NAME is a test that
# prints "cannot run here: REASON" (the first reason that applies) and is
# counted as skipped, so that every run shows it with its reason, in ctest's
# verbose output and in its JUnit file. Properties set on NAME afterwards
# (set_tests_properties) apply to either form.
# REQUIRES: no reason holds a semicolon.
function(add_target_test)
  set(name "")
  set(reason "")
  set(command "")
  set(i 0)
  while(i LESS ARGC)
    set(word "${ARGV${i}}")
    math(EXPR i "${i} + 1")
    if(word STREQUAL "NAME")
      set(name "${ARGV${i}}")
      math(EXPR i "${i} + 1")
    elseif(word STREQUAL "SKIP_ON")
      set(target "${ARGV${i}}")
      math(EXPR i "${i} + 1")
      if(target STREQUAL TEST_TARGET AND reason STREQUAL "")
        set(reason "${ARGV${i}}")
      endif()
      math(EXPR i "${i} + 1")
    elseif(word STREQUAL "SKIP")
      if(reason STREQUAL "")
        set(reason "${ARGV${i}}")
      endif()
      math(EXPR i "${i} + 1")
    elseif(word STREQUAL "COMMAND")
      while(i LESS ARGC)
        list(APPEND command "${ARGV${i}}")
        math(EXPR i "${i} + 1")
      endwhile()
    else()
      message(FATAL_ERROR "add_target_test: unknown word ${word}")
    endif()
  endwhile()
  if(name STREQUAL "" OR command STREQUAL "")
    message(FATAL_ERROR "add_target_test needs NAME and COMMAND")
  endif()
  if(reason STREQUAL "")
    add_test(NAME ${name} COMMAND ${command})
  else()
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "cannot run here: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^cannot run here: ")
  endif()
endfunction()
