# cmake -DSOURCE_DIR=<folder> -P includedirections.cmake
#
# Checks that the program's folders include one another only downwards:
# model, then app, then the windows (editor, files, export, about), then
# accessible, then the composition root (the files at the top of the source
# folder). A file may include its own layer and any layer below it; the
# windows may include one another. Each include that reaches up is named, and
# the check fails.

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "Give the source folder: -DSOURCE_DIR=<folder>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(layer_model 0)
set(layer_app 1)
set(layer_editor 2)
set(layer_files 2)
set(layer_export 2)
set(layer_about 2)
set(layer_accessible 3)
set(layer_top 4)

# The folder a path relative to the source folder lies in: its first
# component, or "top" for a file at the top.
function(folder_of path out)
    if(path MATCHES "^([^/]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "top" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(wrong 0)
foreach(source IN LISTS sources)
    folder_of("${source}" from)
    if(NOT DEFINED layer_${from})
        message("${source}: the folder ${from} has no place among the layers")
        math(EXPR wrong "${wrong} + 1")
        continue()
    endif()
    get_filename_component(here "${SOURCE_DIR}/${source}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
        # A name found beside the including file is its own layer's.
        if(EXISTS "${here}/${included}")
            set(to "${from}")
        else()
            folder_of("${included}" to)
        endif()
        if(NOT DEFINED layer_${to})
            continue()
        endif()
        if(layer_${to} GREATER layer_${from})
            message("${source}: includes ${included}: ${from} may not include ${to}")
            math(EXPR wrong "${wrong} + 1")
        endif()
    endforeach()
endforeach()

if(wrong GREATER 0)
    message(FATAL_ERROR "${wrong} include(s) against the layers")
endif()
list(LENGTH sources checked)
message("Checked the includes of ${checked} files: all run downwards")
