# Vandrel for Windows: the icon and version information in vandrel.exe, and
# one folder holding the program, the Qt and MinGW libraries it loads and the
# licences, packed by CPack as an NSIS setup program and a zip. Included from
# packaging/CMakeLists.txt when the build is for Windows.
enable_language(RC)

# The icon drawer runs on the build machine, so it is built there, with the
# machine's own compiler and Qt, not for Windows.
include(ExternalProject)
set(host_makeicons ${CMAKE_CURRENT_BINARY_DIR}/hosttools/makeicons)
ExternalProject_Add(vandrel_hosttools
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/hosttools
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/hosttools
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_BYPRODUCTS ${host_makeicons}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)

# Every size of the program icon, in one .ico.
set(VANDREL_ICO ${CMAKE_CURRENT_BINARY_DIR}/vandrel.ico)
add_custom_command(OUTPUT ${VANDREL_ICO}
    COMMAND ${host_makeicons} --ico ${VANDREL_ICO} 32 48 64 128 256
    DEPENDS vandrel_hosttools ${CMAKE_CURRENT_SOURCE_DIR}/makeicons.cpp
    COMMENT "Drawing the program icon for Windows"
    VERBATIM)
add_custom_target(vandrel_ico DEPENDS ${VANDREL_ICO})

configure_file(windows/vandrel.rc.in ${CMAKE_CURRENT_BINARY_DIR}/vandrel.rc @ONLY)
target_sources(vandrel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/vandrel.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/vandrel.rc
    PROPERTIES OBJECT_DEPENDS ${VANDREL_ICO})
add_dependencies(vandrel vandrel_ico)
# A GUI program: no console window opens beside it.
set_target_properties(vandrel PROPERTIES WIN32_EXECUTABLE ON)

# The folder: vandrel.exe at its top, as Windows programs have it, with the
# libraries beside it and Qt's plugins in the folders Qt looks in there.
install(TARGETS vandrel RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# Qt 6.7 renamed the Windows styles' plugin: qmodernwindowsstyle, which holds
# the windows11 style beside windowsvista.
if(TARGET Qt6::QModernWindowsStylePlugin)
    install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)
else()
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
endif()

# The MinGW runtime that the program and Qt import, from the compiler that
# built them.
set(mingw_runtime "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "The MinGW runtime ${dll} is not where ${CMAKE_CXX_COMPILER} says")
    endif()
    list(APPEND mingw_runtime ${found})
endforeach()
install(FILES ${mingw_runtime} DESTINATION .)

# The licences: Vandrel's, and Qt's with a text naming the exact Qt source.
# scripts/windows.sh passes where Qt's licence and version come from.
if(NOT VANDREL_QT_LICENSE OR NOT VANDREL_QT_SOURCE_VERSION)
    message(FATAL_ERROR "A Windows build needs VANDREL_QT_LICENSE (Qt's LGPL-3.0 text) and "
        "VANDREL_QT_SOURCE_VERSION (Debian's qt6-base version); scripts/windows.sh sets both")
endif()
set(VANDREL_QT_VERSION ${Qt6_VERSION})
string(REGEX REPLACE "-[^-]*$" "" VANDREL_QT_TARBALL_VERSION ${VANDREL_QT_SOURCE_VERSION})
configure_file(windows/qt-source.txt.in ${CMAKE_CURRENT_BINARY_DIR}/Qt-SOURCE.txt @ONLY
    NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt COPYONLY)
configure_file(${VANDREL_QT_LICENSE} ${CMAKE_CURRENT_BINARY_DIR}/Qt-LICENSE-LGPL-3.0.txt COPYONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/Qt-SOURCE.txt
    ${CMAKE_CURRENT_BINARY_DIR}/Qt-LICENSE-LGPL-3.0.txt DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME vandrel)
set(CPACK_PACKAGE_VENDOR "The Vandrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME vandrel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
# The zip holds one folder, named as the package.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Into Program Files\Vandrel, with one Start menu entry "Vandrel" and an entry
# in the system's programs list to remove it. No file type is associated:
# the program reads no command line.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Vandrel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Vandrel)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit setup program for a 64-bit program: it sees the 64-bit Program
# Files and registry, and runs where no 32-bit subsystem is installed.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_PACKAGE_NAME Vandrel)
set(CPACK_NSIS_DISPLAY_NAME Vandrel)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES vandrel Vandrel)
set(CPACK_NSIS_INSTALLED_ICON_NAME vandrel.exe)
set(CPACK_NSIS_MUI_ICON ${VANDREL_ICO})
set(CPACK_NSIS_MUI_UNIICON ${VANDREL_ICO})
set(CPACK_NSIS_MODIFY_PATH OFF)
include(CPack)
