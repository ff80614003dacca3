# Vandrel for Windows: the icon and version information in vandrel.exe, and
# one folder holding the program, the Qt and MinGW libraries it loads and the
# licences, packed by CPack as an NSIS setup program and a zip. Included from
# packaging/CMakeLists.txt when the build is for Windows.
enable_language(RC)

include(hosttools.cmake)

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

# Every program file (the .exe, the Qt libraries and plugins, the MinGW
# runtime) ships stripped, for a download of its true size. Its debugging
# information goes into NAME.debug in the symbols package, and the stripped
# file carries a debug link naming that file with its checksum, so a crash on
# a user's machine can still be read against the exact build it came from.
# objcopy stamps each file it writes with SOURCE_DATE_EPOCH where it is set,
# with the time now where not: given the build's own time, the same commit
# always gives the same files.
find_program(VANDREL_OBJCOPY NAMES ${CMAKE_OBJCOPY} x86_64-w64-mingw32-objcopy REQUIRED)
set(objcopy ${VANDREL_WITH_EPOCH} ${VANDREL_OBJCOPY})
set(shipped_folder ${CMAKE_CURRENT_BINARY_DIR}/shipped)
set(symbols_folder ${CMAKE_CURRENT_BINARY_DIR}/symbols)
set(shipped_files "")
# vandrel_ship(TARGET FILE NAME DESTINATION): FILE (built by TARGET, or by
# none when TARGET is empty) installed as NAME in DESTINATION, stripped.
function(vandrel_ship target file name destination)
    set(shipped ${shipped_folder}/${destination}/${name})
    set(debug ${symbols_folder}/vandrel-${PROJECT_VERSION}-win64/${destination}/${name}.debug)
    add_custom_command(OUTPUT ${shipped} ${debug}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${shipped_folder}/${destination}
        COMMAND ${CMAKE_COMMAND} -E make_directory
            ${symbols_folder}/vandrel-${PROJECT_VERSION}-win64/${destination}
        COMMAND ${objcopy} --only-keep-debug ${file} ${debug}
        COMMAND ${objcopy} --strip-all --add-gnu-debuglink=${debug} ${file} ${shipped}
        DEPENDS ${target} ${file}
        COMMENT "Stripping ${name}"
        VERBATIM)
    set(shipped_files ${shipped_files} ${shipped} ${debug} PARENT_SCOPE)
    install(FILES ${shipped} DESTINATION ${destination})
endfunction()
# The same for a library or plugin of Qt's, found where Qt's package says.
function(vandrel_ship_imported target destination)
    get_target_property(file ${target} IMPORTED_LOCATION_RELEASE)
    if(NOT file)
        get_target_property(file ${target} IMPORTED_LOCATION)
    endif()
    get_filename_component(name ${file} NAME)
    vandrel_ship("" ${file} ${name} ${destination})
    set(shipped_files ${shipped_files} PARENT_SCOPE)
endfunction()

# The folder: vandrel.exe at its top, as Windows programs have it, with the
# libraries beside it and Qt's plugins in the folders Qt looks in there. Each
# program file ships stripped (vandrel_ship below).
vandrel_ship(vandrel $<TARGET_FILE:vandrel> vandrel.exe .)
foreach(module Core Gui Widgets)
    vandrel_ship_imported(Qt6::${module} .)
endforeach()
vandrel_ship_imported(Qt6::QWindowsIntegrationPlugin platforms)
# Qt 6.7 renamed the Windows styles' plugin: qmodernwindowsstyle, which holds
# the windows11 style beside windowsvista.
if(TARGET Qt6::QModernWindowsStylePlugin)
    vandrel_ship_imported(Qt6::QModernWindowsStylePlugin styles)
else()
    vandrel_ship_imported(Qt6::QWindowsVistaStylePlugin styles)
endif()

# The MinGW runtime that the program and Qt import, from the compiler that
# built them.
set(runtime_files "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "The MinGW runtime ${dll} is not where ${CMAKE_CXX_COMPILER} says")
    endif()
    vandrel_ship("" ${found} ${dll} .)
    list(APPEND runtime_files ${found})
endforeach()
add_custom_target(vandrel_shipped ALL DEPENDS ${shipped_files})

# The licences: Vandrel's, and Qt's with a text naming the exact Qt source and
# any patches it was built with, which go beside it (packaging/qtpatches.cmake).
# scripts/windows.sh passes where Qt's licence and version come from.
if(NOT VANDREL_QT_LICENSE OR NOT VANDREL_QT_SOURCE_VERSION)
    message(FATAL_ERROR "A Windows build needs VANDREL_QT_LICENSE (Qt's LGPL-3.0 text) and "
        "VANDREL_QT_SOURCE_VERSION (Debian's qt6-base version); scripts/windows.sh sets both")
endif()
set(VANDREL_QT_VERSION ${Qt6_VERSION})
string(REGEX REPLACE "-[^-]*$" "" VANDREL_QT_TARBALL_VERSION ${VANDREL_QT_SOURCE_VERSION})
include(qtpatches.cmake)
vandrel_qt_patches(scripts/windows-qt.sh)
configure_file(windows/qt-source.txt.in ${CMAKE_CURRENT_BINARY_DIR}/Qt-SOURCE.txt @ONLY
    NEWLINE_STYLE CRLF)
# The debugging information, as a third package: the same top folder as the
# zip's, so unpacked over it each .debug file lands beside its program file,
# where a debugger follows the debug link. scripts/windows.sh packs it after
# CPack, into the same folder.
set(symbols_zip ${PROJECT_BINARY_DIR}/packages/vandrel-${PROJECT_VERSION}-win64-symbols.zip)
# Its own bill of materials lies beside the .debug files, under a name that
# leaves the program's bill as it is when the two are unpacked together. It
# holds Qt's debugging information, so Qt's patches go with it too, as with
# the program: the bill names them.
include(package.cmake)
set(symbols_top ${symbols_folder}/vandrel-${PROJECT_VERSION}-win64)
add_custom_target(vandrel_symbols_zip DEPENDS vandrel_shipped)
vandrel_package(DOWNLOAD windows-symbols TARGET vandrel_symbols_zip FOLDER ${symbols_top}
    BILL vandrel-symbols.cdx.json ZIP ${symbols_zip} PREFIX vandrel-${PROJECT_VERSION}-win64 QT
    TOOLS "the C++ compiler" ${CMAKE_CXX_COMPILER} "the debugging information's copy"
        ${VANDREL_OBJCOPY})

configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt COPYONLY)
configure_file(${VANDREL_QT_LICENSE} ${CMAKE_CURRENT_BINARY_DIR}/Qt-LICENSE-LGPL-3.0.txt COPYONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/Qt-SOURCE.txt
    ${CMAKE_CURRENT_BINARY_DIR}/Qt-LICENSE-LGPL-3.0.txt DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
find_program(VANDREL_MAKENSIS makensis REQUIRED)
set(CPACK_PACKAGE_NAME vandrel)
set(CPACK_PACKAGE_VENDOR "The Vandrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME vandrel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# The files are stripped already, their debugging information kept apart.
set(CPACK_STRIP_FILES OFF)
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
# The installed files take the time they are installed at: a setup program
# that stored each file's time would change with every build.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")
set(CPACK_NSIS_PACKAGE_NAME Vandrel)
set(CPACK_NSIS_DISPLAY_NAME Vandrel)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES vandrel Vandrel)
set(CPACK_NSIS_INSTALLED_ICON_NAME vandrel.exe)
set(CPACK_NSIS_MUI_ICON ${VANDREL_ICO})
set(CPACK_NSIS_MUI_UNIICON ${VANDREL_ICO})
set(CPACK_NSIS_MODIFY_PATH OFF)
# One stream over all files compresses the libraries' shared strings once.
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The bill of materials lies beside the program, in the setup program's files
# and the zip's alike.
vandrel_package(DOWNLOAD windows BILL vandrel.cdx.json QT
    RUNTIME ${runtime_files}
    TOOLS "the C++ compiler" ${CMAKE_CXX_COMPILER} "the setup program" ${VANDREL_MAKENSIS}
        "the program files' stripping" ${VANDREL_OBJCOPY} "the build system" ${CMAKE_COMMAND})
include(CPack)
