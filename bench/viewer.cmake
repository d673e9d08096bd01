# The step rate of termite_view with its window open (on the display of
# DISPLAY, or on a private Xvfb server) against the move rate of
# termite_count on the same world.
if(TARGET termite_view_lib AND TARGET viewer_xvfb)
  add_executable(viewer_bench ${CMAKE_CURRENT_LIST_DIR}/viewer_bench.cc)
  target_link_libraries(viewer_bench PRIVATE termite_view_lib termite_count_lib graphics_sdl
                        viewer_xvfb graphics_testing common_testing benchmark::benchmark)
  set_target_properties(viewer_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BENCH_OUTPUT_DIR})
endif()
