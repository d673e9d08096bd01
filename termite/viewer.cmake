# termite_view's routines: the termite world on a graphics screen. The
# program itself, with the SDL2 window, is built in the top folder.
add_library(termite_view_lib termite_view.cc)
target_link_libraries(termite_view_lib PUBLIC termite_world graphics_frame)

add_unit_test(termite_view_test termite_view_test.cc
              LIBS termite_view_lib graphics_testing)
