# The counter run in-process: results of long runs on small worlds against
# full step-by-step runs.
add_unit_test(termite_count_test termite_count_test.cc
              LIBS termite_count_lib)
# The progress line: its text and timing on a fake clock, and whole runs of
# termite_count in child processes with standard error on a
# pseudo-terminal and in a file.
add_unit_test(termite_progress_test progress_test.cc progress_run_test.cc
              LIBS termite_count_lib)
