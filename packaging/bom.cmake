# The bill of materials that every download carries (packaging/bom.py writes
# it from what the build knows) and the checksums beside the downloads.
# Packing needs python3; building and running the program do not, so a
# desktop build without it stops only at cpack. The cross builds' scripts
# install it. Debian's own comes first: the zips' bytes are its zlib's.
find_program(VANDREL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VANDREL_PYTHON python3)
if(NOT VANDREL_PYTHON AND (WIN32 OR EMSCRIPTEN))
    message(FATAL_ERROR "The packages' bill of materials needs python3")
endif()

function(vandrel_json_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# Sets KEY of the JSON object in JSON_VAR to the string VALUE.
function(vandrel_json_set_string json_var key value)
    vandrel_json_string(quoted "${value}")
    string(JSON json SET "${${json_var}}" ${key} "${quoted}")
    set(${json_var} "${json}" PARENT_SCOPE)
endfunction()

# Sets KEY of the JSON object in JSON_VAR to an array of the strings in the
# remaining arguments.
function(vandrel_json_strings json_var key)
    set(json "${${json_var}}")
    string(JSON json SET "${json}" ${key} "[]")
    set(index 0)
    foreach(value IN LISTS ARGN)
        vandrel_json_string(quoted "${value}")
        string(JSON json SET "${json}" ${key} ${index} "${quoted}")
        math(EXPR index "${index} + 1")
    endforeach()
    set(${json_var} "${json}" PARENT_SCOPE)
endfunction()

# vandrel_bom_description(DOWNLOAD FILE [QT] [DEBIAN_BINARY path]
#                         [RUNTIME file...] [TOOLS role command ...])
# writes FILE, what bom.py reads for the download named DOWNLOAD: QT where the
# download carries the Qt that the build links (its version, its Debian source
# and the patches, as qtpatches.cmake found them), DEBIAN_BINARY the program
# whose libraries name a Debian package's dependencies, RUNTIME the libraries
# shipped from Debian packages, TOOLS what built it.
function(vandrel_bom_description download file)
    cmake_parse_arguments(PARSE_ARGV 2 arg "QT" "DEBIAN_BINARY" "RUNTIME;TOOLS")
    set(json "{}")
    vandrel_json_set_string(json download ${download})
    vandrel_json_set_string(json description "${PROJECT_DESCRIPTION}")
    vandrel_json_set_string(json licence MIT)
    vandrel_json_set_string(json commit ${VANDREL_SOURCE_COMMIT})
    vandrel_json_set_string(json version ${PROJECT_VERSION})
    string(JSON json SET "${json}" epoch ${VANDREL_SOURCE_DATE_EPOCH})
    if(arg_QT)
        set(qt "{}")
        vandrel_json_set_string(qt version "${VANDREL_QT_VERSION}")
        vandrel_json_set_string(qt sourceVersion "${VANDREL_QT_SOURCE_VERSION}")
        vandrel_json_set_string(qt patchFolder "${VANDREL_QT_PATCH_FOLDER}")
        vandrel_json_strings(qt patches ${VANDREL_QT_PATCH_FILES})
        string(JSON json SET "${json}" qt "${qt}")
    endif()
    if(arg_DEBIAN_BINARY)
        vandrel_json_set_string(json debianBinary "${arg_DEBIAN_BINARY}")
    endif()
    vandrel_json_strings(json runtime ${arg_RUNTIME})
    string(JSON json SET "${json}" tools "[]")
    set(index 0)
    while(arg_TOOLS)
        list(POP_FRONT arg_TOOLS role command)
        vandrel_json_string(role "${role}")
        vandrel_json_string(command "${command}")
        string(JSON json SET "${json}" tools ${index} "{\"role\": ${role}, \"command\": ${command}}")
        math(EXPR index "${index} + 1")
    endwhile()
    file(WRITE ${file} "${json}\n")
endfunction()

# vandrel_cpack_bill(DESCRIPTION BILL): CPack writes the bill into each package
# it makes, at BILL in the package's folder, once its files are staged, and
# SHA256SUMS beside the packages once they are made.
function(vandrel_cpack_bill description bill)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/cpackbill.cmake)
    file(WRITE ${script} "# Written by packaging/bom.cmake.
if(NOT EXISTS \"${VANDREL_PYTHON}\")
    message(FATAL_ERROR \"Packing needs python3, for the bill of materials: install it and configure again\")
endif()
execute_process(COMMAND \"${VANDREL_PYTHON}\" \"${PROJECT_SOURCE_DIR}/packaging/bom.py\"
    \"${description}\" \"\${CPACK_TEMPORARY_DIRECTORY}\" \"\${CPACK_TEMPORARY_DIRECTORY}/${bill}\"
    COMMAND_ERROR_IS_FATAL ANY)
")
    set(sums ${CMAKE_CURRENT_BINARY_DIR}/cpacksums.cmake)
    file(WRITE ${sums} "# Written by packaging/bom.cmake.
# A zip is written anew by packaging/reprozip.py: CPack's carries local times
# and the modes and order of the files on disk. A .deb's members take the
# modes dpkg-deb gives them, not the umask's.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES \"[.]zip$\")
        execute_process(COMMAND \"${VANDREL_PYTHON}\"
            \"${PROJECT_SOURCE_DIR}/packaging/reprozip.py\" repack \${package}
            COMMAND_ERROR_IS_FATAL ANY)
    elseif(package MATCHES \"[.]deb$\")
        execute_process(COMMAND \"${VANDREL_PYTHON}\"
            \"${PROJECT_SOURCE_DIR}/packaging/armodes.py\" \${package}
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
set(FOLDER \"\${CPACK_PACKAGE_DIRECTORY}\")
set(PACKAGES \${CPACK_PACKAGE_FILES})
include(\"${PROJECT_SOURCE_DIR}/packaging/sha256sums.cmake\")
")
    set(CPACK_PRE_BUILD_SCRIPTS ${script} PARENT_SCOPE)
    set(CPACK_POST_BUILD_SCRIPTS ${sums} PARENT_SCOPE)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/cpackproject.cmake.in
        ${CMAKE_CURRENT_BINARY_DIR}/cpackproject.cmake @ONLY)
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpackproject.cmake PARENT_SCOPE)
endfunction()
