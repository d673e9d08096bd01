# windows_program_resources(NAME): gives the Windows program NAME its
# resources (program.rc.in): the application manifest (program.manifest.in:
# the Windows versions it is made for, no elevation, and per-monitor DPI
# awareness, so that a window such as termite_view's is drawn in the
# display's own pixels instead of being stretched on a scaled display) and
# the version resource: the product and its version (the project's), the
# program's description (the line of its manual page's NAME section) and
# the copyright (LICENSE's line). Nothing in them depends on the time or
# the folders of the build, so two builds give the same bytes.
function(windows_program_resources name)
  file(STRINGS ${PROJECT_SOURCE_DIR}/man/${name}.1 page)
  set(DESCRIPTION "")
  set(next OFF)
  foreach(line IN LISTS page)
    if(next)
      string(REGEX REPLACE "^.* \\\\- " "" DESCRIPTION "${line}")
      break()
    endif()
    if(line STREQUAL ".SH NAME")
      set(next ON)
    endif()
  endforeach()
  if(DESCRIPTION STREQUAL "")
    message(FATAL_ERROR "man/${name}.1 has no NAME line to describe ${name}.exe by")
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
  string(REGEX REPLACE "^Copyright \\([cC]\\) [0-9]+ " "" COMPANY "${COPYRIGHT}")
  set(NAME ${name})
  set(VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(dir ${PROJECT_BINARY_DIR}/resources)
  set(MANIFEST ${dir}/${name}.manifest)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.manifest.in ${MANIFEST} @ONLY)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.rc.in ${dir}/${name}.rc @ONLY)
  target_sources(${name} PRIVATE ${dir}/${name}.rc)
  # The manifest is read by the resource compiler, which CMake's scan of
  # the .rc does not see.
  set_property(SOURCE ${dir}/${name}.rc APPEND PROPERTY OBJECT_DEPENDS ${MANIFEST})
endfunction()
