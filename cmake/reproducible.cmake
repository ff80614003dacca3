# What makes a build the same bytes from the same commit, wherever and
# whenever it is made. Included from the top-level CMakeLists.txt; sets
#   VANDREL_SOURCE_DATE_EPOCH  the time every package and program file carries:
#                              SOURCE_DATE_EPOCH where it is set, else the time
#                              of the commit checked out, else (a source tree
#                              with no git) the time of its newest file
#   VANDREL_SOURCE_COMMIT      the commit built: VANDREL_SOURCE_COMMIT where it
#                              is set (a copy of the clone, as the browser's
#                              build root has), else git's HEAD, else "unknown"
# and maps the source and build folders out of everything compiled.

find_package(Git QUIET)
set(git_dir "")
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
        OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
        set(git_dir "")
    endif()
endif()

if(DEFINED ENV{VANDREL_SOURCE_COMMIT})
    set(VANDREL_SOURCE_COMMIT $ENV{VANDREL_SOURCE_COMMIT})
elseif(git_dir)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse HEAD
        OUTPUT_VARIABLE VANDREL_SOURCE_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
    set(VANDREL_SOURCE_COMMIT unknown)
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(VANDREL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
elseif(git_dir)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct HEAD
        OUTPUT_VARIABLE VANDREL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
    file(GLOB_RECURSE sources LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/*)
    set(VANDREL_SOURCE_DATE_EPOCH 0)
    foreach(source IN LISTS sources)
        if(source MATCHES "^${PROJECT_SOURCE_DIR}/(build|\\.git/)")
            continue()
        endif()
        file(TIMESTAMP ${source} stamp "%s" UTC)
        if(stamp GREATER VANDREL_SOURCE_DATE_EPOCH)
            set(VANDREL_SOURCE_DATE_EPOCH ${stamp})
        endif()
    endforeach()
endif()
if(NOT VANDREL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not "
        "\"${VANDREL_SOURCE_DATE_EPOCH}\"")
endif()
# A new commit or a checkout configures the build again, so the time and the
# commit are never those of an older one.
if(git_dir)
    foreach(file HEAD logs/HEAD)
        if(EXISTS ${git_dir}/${file})
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/${file})
        endif()
    endforeach()
endif()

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
