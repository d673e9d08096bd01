# windows_program_resources(NAME): gives the Windows program NAME its
# resources (program.rc.in): the application manifest (program.manifest.in:
# the Windows versions it is made for, no elevation, and per-monitor DPI
# awareness, so that a window such as termite_view's is drawn in the
# display's own pixels instead of being stretched on a scaled display) and
# the version resource: the product and its version (the project's), the
# program's description (the line of its manual page's NAME section, with a
# capital first letter) and
# the copyright (LICENSE's line); and, for a program with an icon tool,
# its icon. Nothing in them depends on the time or the folders of the
# build, so two builds give the same bytes.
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
  # Explorer and the Task Manager show the description as a title: it
  # starts with a capital letter.
  string(SUBSTRING "${DESCRIPTION}" 0 1 first)
  string(SUBSTRING "${DESCRIPTION}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(DESCRIPTION "${first}${rest}")
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
  string(REGEX REPLACE "^Copyright \\([cC]\\) [0-9]+ " "" COMPANY "${COPYRIGHT}")
  set(NAME ${name})
  set(VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(dir ${PROJECT_BINARY_DIR}/resources)
  set(MANIFEST ${dir}/${name}.manifest)
  # A program with an icon tool (NAME_icon, termite_view's) gets its icon:
  # the tool's .ico, made at build time (through the emulator: the tool is
  # a Windows program), as icon group 1, the one Explorer shows.
  set(ICON "")
  if(TARGET ${name}_icon)
    set(icon_file ${dir}/${name}.ico)
    add_custom_command(OUTPUT ${icon_file}
                       COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}_icon> ${name}.ico
                       WORKING_DIRECTORY ${dir}
                       DEPENDS ${name}_icon
                       COMMENT "Drawing ${name}'s icon"
                       VERBATIM)
    set(ICON "1 ICON \"${icon_file}\"")
  endif()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.manifest.in ${MANIFEST} @ONLY)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.rc.in ${dir}/${name}.rc @ONLY)
  target_sources(${name} PRIVATE ${dir}/${name}.rc)
  # The manifest is read by the resource compiler, which CMake's scan of
  # the .rc does not see.
  set_property(SOURCE ${dir}/${name}.rc APPEND PROPERTY OBJECT_DEPENDS ${MANIFEST})
  if(ICON)
    set_property(SOURCE ${dir}/${name}.rc APPEND PROPERTY OBJECT_DEPENDS ${icon_file})
  endif()
endfunction()
