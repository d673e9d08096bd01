add_executable(reader_bench ${CMAKE_CURRENT_LIST_DIR}/reader_bench.cc)
target_link_libraries(reader_bench PRIVATE common_testing benchmark::benchmark)
set_target_properties(reader_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BENCH_OUTPUT_DIR})
