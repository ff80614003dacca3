# Vandrel in the browser: a static site of one folder (the page, the program's
# .js and .wasm, Qt's loader, the web app's manifest, icons and service
# worker, and the licences) and a zip of it, which any static web host serves
# as it is. Included from packaging/CMakeLists.txt when the build is for
# WebAssembly; scripts/web.sh builds the target vandrel_site.

# The helpers the program's own JavaScript uses. The browser's storage of the
# home folder is the page's (store.js).
target_link_options(vandrel PRIVATE
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\$stringToNewUTF8,\$UTF8ToString]")

# The program's wasm carries no function names, so a page error's stack
# gives function numbers alone; the map of them (vandrel.js.symbols, beside
# the program and never in the site) lets the browser pass name them.
target_link_options(vandrel PRIVATE --emit-symbol-map)

include(hosttools.cmake)

set(site ${PROJECT_BINARY_DIR}/site)
set(web_source ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(VANDREL_WEB_ICON_SIZES 32 48 64 128 192 256 512)

# Every size of the program icon, for the page and the manifest.
set(icon_files "")
foreach(size IN LISTS VANDREL_WEB_ICON_SIZES)
    list(APPEND icon_files ${CMAKE_CURRENT_BINARY_DIR}/web-icons/${size}x${size}/apps/vandrel.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
    COMMAND ${host_makeicons} ${CMAKE_CURRENT_BINARY_DIR}/web-icons vandrel ${VANDREL_WEB_ICON_SIZES}
    DEPENDS vandrel_hosttools ${CMAKE_CURRENT_SOURCE_DIR}/makeicons.cpp
    COMMENT "Drawing the program icon for the web app"
    VERBATIM)

# Qt's licence with a text naming the exact Qt source and the patches it was
# built with, which go beside it, as in the Windows packages; scripts/web.sh
# passes where they come from.
if(NOT VANDREL_QT_LICENSE OR NOT VANDREL_QT_SOURCE_VERSION)
    message(FATAL_ERROR "A browser build needs VANDREL_QT_LICENSE (Qt's LGPL-3.0 text) and "
        "VANDREL_QT_SOURCE_VERSION (Debian's qt6-base version); scripts/web.sh sets both")
endif()
set(VANDREL_QT_VERSION ${Qt6_VERSION})
string(REGEX REPLACE "-[^-]*$" "" VANDREL_QT_TARBALL_VERSION ${VANDREL_QT_SOURCE_VERSION})
include(qtpatches.cmake)
vandrel_qt_patches(scripts/web-qt.sh)
configure_file(web/qt-source.txt.in ${CMAKE_CURRENT_BINARY_DIR}/web-Qt-SOURCE.txt @ONLY)
configure_file(web/manifest.webmanifest.in ${CMAKE_CURRENT_BINARY_DIR}/manifest.webmanifest @ONLY)

# The service worker names the site's files and a version that changes with
# every build of them, so a visit after an update takes the new files.
set(site_files index.html store.js page.js page.css vandrel.js vandrel.wasm qtloader.js
    manifest.webmanifest LICENSE.txt Qt-LICENSE-LGPL-3.0.txt Qt-SOURCE.txt)
foreach(size IN LISTS VANDREL_WEB_ICON_SIZES)
    list(APPEND site_files icons/vandrel-${size}.png)
endforeach()
set(site_zip ${PROJECT_BINARY_DIR}/packages/vandrel-${PROJECT_VERSION}-web.zip)
# The large files go with their brotli and gzip copies, which a host sends to
# a browser that accepts them (the README says how).
set(precompressed vandrel.wasm vandrel.js qtloader.js)
list(TRANSFORM precompressed PREPEND ${site}/)
find_program(VANDREL_NODE NAMES node nodejs REQUIRED)
add_custom_target(vandrel_site
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/icons
    COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/index.html ${web_source}/store.js ${web_source}/page.js
        ${web_source}/page.css ${CMAKE_CURRENT_BINARY_DIR}/manifest.webmanifest ${site}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:vandrel>/vandrel.js
        $<TARGET_FILE_DIR:vandrel>/vandrel.wasm $<TARGET_FILE_DIR:vandrel>/qtloader.js ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${site}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${VANDREL_QT_LICENSE} ${site}/Qt-LICENSE-LGPL-3.0.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/web-Qt-SOURCE.txt ${site}/Qt-SOURCE.txt
    COMMAND ${CMAKE_COMMAND} -DWEB_ICONS=${CMAKE_CURRENT_BINARY_DIR}/web-icons -DSITE=${site}
        "-DSIZES=${VANDREL_WEB_ICON_SIZES}" "-DFILES=${site_files}"
        -DWORKER=${web_source}/serviceworker.js -P ${web_source}/finishsite.cmake
    COMMAND ${VANDREL_NODE} ${web_source}/precompress.mjs ${precompressed}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/packages
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS vandrel ${icon_files}
    COMMENT "Putting the site together in ${site}"
    VERBATIM)
# The site's bill of materials lies beside its page; the service worker does
# not keep it.
include(package.cmake)
vandrel_package(DOWNLOAD web TARGET vandrel_site FOLDER ${site} BILL vandrel.cdx.json ZIP ${site_zip}
    QT EMSCRIPTEN
    TOOLS "the C++ compiler (emscripten)" ${CMAKE_CXX_COMPILER} "the build system" ${CMAKE_COMMAND}
        "the precompressed copies" ${VANDREL_NODE})
