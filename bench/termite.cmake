add_executable(termite_bench ${CMAKE_CURRENT_LIST_DIR}/termite_bench.cc)
target_link_libraries(termite_bench PRIVATE termite_world benchmark::benchmark)
set_target_properties(termite_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BENCH_OUTPUT_DIR})
