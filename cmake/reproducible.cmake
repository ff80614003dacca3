# What makes a build the same bytes from the same commit, wherever and
# whenever it is made. Included from the top-level CMakeLists.txt; sets
#   VANDREL_SOURCE_DATE_EPOCH  the time every package and program file carries
#   VANDREL_SOURCE_COMMIT      the commit built
# (cmake/sourcedate.cmake says where each comes from), and
#   VANDREL_WITH_EPOCH         a command's prefix that runs it with that time
#                              as SOURCE_DATE_EPOCH, which objcopy and the
#                              packaging scripts stamp what they write with
# and maps the source and build folders out of everything compiled.

set(SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/sourcedate.cmake)
# A new commit or a checkout configures the build again, so the time and the
# commit are never those of an older one.
if(VANDREL_SOURCE_GIT_DIR)
    foreach(file HEAD logs/HEAD)
        if(EXISTS ${VANDREL_SOURCE_GIT_DIR}/${file})
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                ${VANDREL_SOURCE_GIT_DIR}/${file})
        endif()
    endforeach()
endif()

set(VANDREL_WITH_EPOCH ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VANDREL_SOURCE_DATE_EPOCH})

# The debugging information and __FILE__ name the sources under one fixed
# folder, not the folder this clone happens to be in, and the build folder,
# whatever its name and wherever it is, under another; a debugger finds the
# sources with "set substitute-path /usr/src/vandrel-VERSION /path/to/the/clone".
# Where the build folder lies inside the sources both maps match its files:
# GCC applies the last map that matches, Clang the first, so the build
# folder's goes where each compiler takes it.
set(VANDREL_SOURCE_MAP /usr/src/vandrel-${PROJECT_VERSION})
set(source_map -ffile-prefix-map=${PROJECT_SOURCE_DIR}=${VANDREL_SOURCE_MAP})
set(build_map -ffile-prefix-map=${PROJECT_BINARY_DIR}=${VANDREL_SOURCE_MAP}-build)
if(CMAKE_CXX_COMPILER_ID MATCHES Clang)
    add_compile_options(${build_map} ${source_map})
else()
    add_compile_options(${source_map} ${build_map})
endif()

# Folders made by an install or a package are 0755, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
