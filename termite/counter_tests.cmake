# The counter run in-process: results of long runs on small worlds against
# full step-by-step runs.
add_unit_test(termite_count_test termite_count_test.cc
              LIBS termite_count_lib)
