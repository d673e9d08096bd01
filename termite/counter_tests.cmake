# The counter run in-process: results of long runs on small worlds against
# full step-by-step runs.
add_unit_test(termite_count_test termite_count_test.cc
              LIBS termite_count_lib)
# The progress line: its text and timing on a fake clock, and whole runs of
# termite_count with standard error on a pseudo-terminal and in a file.
add_unit_test(termite_progress_test progress_test.cc progress_run_test.cc
              LIBS termite_count_lib)
if(BUILD_TESTING)
  target_compile_definitions(termite_progress_test PRIVATE
                             TERMITE_COUNT_PROGRAM="$<TARGET_FILE:termite_count>"
                             PROGRAM_RUNNER="${PROGRAM_RUNNER}")
  add_dependencies(termite_progress_test termite_count)
endif()
