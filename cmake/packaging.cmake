# The Debian package of the installed tree (scripts/package, or cpack in the
# build folder): the programs in /usr/bin, their man pages, and the README
# and examples in /usr/share/doc/seven-programs. Its library dependencies
# come from dpkg-shlibdeps (Debian's dpkg-dev).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seven small file-to-file programs, one animated in a window")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Seven programs that each read one text file of fixed name from the current
directory and write their answer to another: termite_count (a termite
automaton), termite_view (the same automaton animated in an SDL2 window),
call_cost, poly_mul, box_pack, server_finish and max_segment. Lines end in
CR LF in every input and output file.")
set(PACKAGE_MAINTAINER "seven-programs maintainers <seven-programs@localhost>" CACHE STRING
    "The Maintainer field of the Debian package: name <address>")
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
