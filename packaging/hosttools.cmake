# The icon drawer runs on the build machine, so a cross build (for Windows,
# for the browser) builds it there, with the machine's own compiler and Qt.
# Gives the target vandrel_hosttools and the drawer's path, host_makeicons.
include(ExternalProject)
set(host_makeicons ${CMAKE_CURRENT_BINARY_DIR}/hosttools/makeicons)
ExternalProject_Add(vandrel_hosttools
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/hosttools
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/hosttools
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_BYPRODUCTS ${host_makeicons}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
