add_executable(small_programs_bench ${CMAKE_CURRENT_LIST_DIR}/small_programs_bench.cc)
target_link_libraries(small_programs_bench PRIVATE max_segment_lib server_finish_lib
                      common_testing benchmark::benchmark)
set_target_properties(small_programs_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BENCH_OUTPUT_DIR})
