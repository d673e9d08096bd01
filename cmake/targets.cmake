# The machines that the programs under test run on and what each lacks,
# read from testing/targets.def (the one description that the runners, the
# unit tests and the whole tests share): TEST_TARGETS, the machines' names;
# TEST_NEEDS, the need words; TEST_LACKS, one "WHO|WORD|REASON" for each
# LACK row, in the file's order, a semicolon of a reason written as
# $<SEMICOLON> (add_test takes it back). CMake reads the file again when it
# changes.
include_guard(GLOBAL)

set(targets_def ${CMAKE_CURRENT_LIST_DIR}/../testing/targets.def)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${targets_def})
file(READ ${targets_def} text)
string(REPLACE ";" "$<SEMICOLON>" text "${text}")
string(REGEX MATCHALL "(^|\n)(TARGET|NEED|LACK)\\([^\n]*" rows "${text}")
set(TEST_TARGETS "")
set(TEST_NEEDS "")
set(TEST_LACKS "")
foreach(row IN LISTS rows)
  string(STRIP "${row}" row)
  if(row MATCHES "^TARGET\\(\"([a-z0-9-]+)\"")
    list(APPEND TEST_TARGETS ${CMAKE_MATCH_1})
  elseif(row MATCHES "^NEED\\(\"([a-z0-9-]+)\"")
    list(APPEND TEST_NEEDS ${CMAKE_MATCH_1})
  elseif(row MATCHES "^LACK\\(\"([a-z0-9-]+)\", \"([a-z0-9-]+)\", \"([^\"]*)\"\\)")
    list(APPEND TEST_LACKS "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|${CMAKE_MATCH_3}")
  else()
    message(FATAL_ERROR "testing/targets.def: a row that is not one of its forms: ${row}")
  endif()
endforeach()
unset(text)
unset(rows)

# test_lack(OUT NEED...): in OUT the reason why a test that needs each
# NEED (words of testing/targets.def) cannot run in this build, or "" when
# it can. Who lacks what is asked in this order: the machine (TEST_TARGET),
# then the facts of the build: sanitizer (SANITIZE), cross-processor (a
# cross build whose programs this machine runs itself), cross-build
# (CMAKE_CROSSCOMPILING), other-than-x86-64
# (CMAKE_SYSTEM_PROCESSOR), and without-TOOL for every TOOL among the needs
# whose variable (the word in capitals, - as _: VALGRIND, HARDENING_CHECK)
# is set and false.
function(test_lack out)
  set(needs ${ARGN})
  foreach(need IN LISTS needs)
    if(NOT need IN_LIST TEST_NEEDS)
      message(FATAL_ERROR "${need}: no such need in testing/targets.def")
    endif()
  endforeach()
  set(facts ${TEST_TARGET})
  if(SANITIZE)
    list(APPEND facts sanitizer)
  endif()
  if(CMAKE_CROSSCOMPILING AND TEST_TARGET STREQUAL "native")
    list(APPEND facts cross-processor)
  endif()
  if(CMAKE_CROSSCOMPILING)
    list(APPEND facts cross-build)
  endif()
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    list(APPEND facts other-than-x86-64)
  endif()
  foreach(need IN LISTS needs)
    string(TOUPPER "${need}" variable)
    string(REPLACE "-" "_" variable "${variable}")
    if(DEFINED ${variable} AND NOT ${variable})
      list(APPEND facts without-${need})
    endif()
  endforeach()
  foreach(who IN LISTS facts)
    foreach(lack IN LISTS TEST_LACKS)
      if(lack MATCHES "^([^|]*)\\|([^|]*)\\|(.*)$" AND CMAKE_MATCH_1 STREQUAL who
         AND CMAKE_MATCH_2 IN_LIST needs)
        set(${out} "${CMAKE_MATCH_3}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()
