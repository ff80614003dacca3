# The time and the commit that a build of the sources in SOURCE_DIR carries:
#   VANDREL_SOURCE_DATE_EPOCH  SOURCE_DATE_EPOCH where it is set, else the time
#                              of the commit checked out, else the time that a
#                              tarball made by "git archive" carries, else (a
#                              source tree with neither) the time of its newest
#                              file, what .gitignore names left out
#   VANDREL_SOURCE_COMMIT      VANDREL_SOURCE_COMMIT where it is set, else
#                              git's HEAD, else the commit that the tarball
#                              carries, else "unknown"
#   VANDREL_SOURCE_GIT_DIR     the clone's git folder, or nothing
# Included by cmake/reproducible.cmake when a build is configured; run as
# "cmake -DSOURCE_DIR=... -P sourcedate.cmake" it prints "EPOCH COMMIT", which
# scripts/debian13.sh hands to its root, whose copy of the clone has no git.

find_program(VANDREL_GIT git)
set(VANDREL_SOURCE_GIT_DIR "")
if(VANDREL_GIT)
    execute_process(COMMAND ${VANDREL_GIT} -C ${SOURCE_DIR} rev-parse --absolute-git-dir
        OUTPUT_VARIABLE VANDREL_SOURCE_GIT_DIR OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        RESULT_VARIABLE failed)
    if(failed)
        set(VANDREL_SOURCE_GIT_DIR "")
    endif()
endif()

# git archive writes the commit and its time into cmake/archived.txt
# (.gitattributes); in a clone it holds its placeholder.
set(archived_commit "")
set(archived_epoch "")
if(EXISTS ${SOURCE_DIR}/cmake/archived.txt)
    file(STRINGS ${SOURCE_DIR}/cmake/archived.txt archived LIMIT_COUNT 1)
    if(archived MATCHES "^([0-9a-f]+) ([0-9]+)$")
        set(archived_commit ${CMAKE_MATCH_1})
        set(archived_epoch ${CMAKE_MATCH_2})
    endif()
endif()

if(DEFINED ENV{VANDREL_SOURCE_COMMIT})
    set(VANDREL_SOURCE_COMMIT $ENV{VANDREL_SOURCE_COMMIT})
elseif(VANDREL_SOURCE_GIT_DIR)
    execute_process(COMMAND ${VANDREL_GIT} -C ${SOURCE_DIR} rev-parse HEAD
        OUTPUT_VARIABLE VANDREL_SOURCE_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE)
elseif(archived_commit)
    set(VANDREL_SOURCE_COMMIT ${archived_commit})
else()
    set(VANDREL_SOURCE_COMMIT unknown)
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(VANDREL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
elseif(VANDREL_SOURCE_GIT_DIR)
    execute_process(COMMAND ${VANDREL_GIT} -C ${SOURCE_DIR} log -1 --format=%ct HEAD
        OUTPUT_VARIABLE VANDREL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
elseif(archived_epoch)
    set(VANDREL_SOURCE_DATE_EPOCH ${archived_epoch})
else()
    # The folders that .gitignore names from the top (builds, npm's tools)
    # and git's own are no part of the sources. Paths are matched relative
    # to SOURCE_DIR, so no character of its own path is read as a pattern.
    set(ignored "^\\.git/")
    if(EXISTS ${SOURCE_DIR}/.gitignore)
        file(STRINGS ${SOURCE_DIR}/.gitignore patterns REGEX "^/[^#!]*/$")
        foreach(pattern IN LISTS patterns)
            string(REGEX REPLACE "([][+.^$()|?\\])" "\\\\\\1" pattern "${pattern}")
            string(REPLACE "*" "[^/]*" pattern "${pattern}")
            string(REGEX REPLACE "^/" "^" pattern "${pattern}")
            string(APPEND ignored "|${pattern}")
        endforeach()
    endif()
    file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
    set(VANDREL_SOURCE_DATE_EPOCH 0)
    foreach(source IN LISTS sources)
        if(source MATCHES "${ignored}")
            continue()
        endif()
        file(TIMESTAMP ${SOURCE_DIR}/${source} stamp "%s" UTC)
        if(stamp GREATER VANDREL_SOURCE_DATE_EPOCH)
            set(VANDREL_SOURCE_DATE_EPOCH ${stamp})
        endif()
    endforeach()
endif()
if(NOT VANDREL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not "
        "\"${VANDREL_SOURCE_DATE_EPOCH}\"")
endif()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo
        "${VANDREL_SOURCE_DATE_EPOCH} ${VANDREL_SOURCE_COMMIT}")
endif()
