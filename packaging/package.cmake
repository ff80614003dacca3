# Finishes a download's folder with packaging/pack.py: the bill of materials
# that every download carries, the zip and the checksums beside the downloads.
# Packing needs python3; building and running the program do not, so a
# desktop build without it stops only at cpack. The cross builds' scripts
# install it. Debian's own comes first: the zips' bytes are its zlib's.
find_program(VANDREL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VANDREL_PYTHON python3)
if(NOT VANDREL_PYTHON AND (WIN32 OR EMSCRIPTEN))
    message(FATAL_ERROR "The packages' bill of materials needs python3")
endif()
set(VANDREL_PACK ${CMAKE_CURRENT_LIST_DIR}/pack.py)

# vandrel_package(DOWNLOAD kind BILL name
#                 [TARGET target FOLDER folder ZIP zip [PREFIX prefix]]
#                 [QT] [EMSCRIPTEN] [DEBIAN_BINARY path] [RUNTIME file...]
#                 [TOOLS role command ...])
#
# With TARGET, once TARGET has put the download's files into FOLDER: the
# patches of the Qt go into it (QT), the bill into FOLDER/BILL, the folder
# into ZIP, its entries under PREFIX/ where given, and SHA256SUMS beside ZIP.
# Without, CPack finishes each package it makes: the bill into its staged
# files at BILL, the patches installed with them (QT), and once made, a zip
# written anew, a .deb's member modes as dpkg-deb's, and SHA256SUMS beside
# the packages.
#
# The bill names QT, the Qt that the build links (its version, its Debian
# source, the patches and the parts of other projects compiled into it, as
# qtpatches.cmake and VANDREL_QT_ATTRIBUTIONS tell); EMSCRIPTEN, the runtimes
# of emscripten's linked in; DEBIAN_BINARY, the program whose libraries name a
# Debian package's dependencies; RUNTIME, the libraries shipped from Debian
# packages; TOOLS, what built it, each with its role.
function(vandrel_package)
    cmake_parse_arguments(PARSE_ARGV 0 arg "QT;EMSCRIPTEN"
        "DOWNLOAD;BILL;TARGET;FOLDER;ZIP;PREFIX;DEBIAN_BINARY" "RUNTIME;TOOLS")
    set(knows --download ${arg_DOWNLOAD} --version ${PROJECT_VERSION}
        --commit ${VANDREL_SOURCE_COMMIT} --description "${PROJECT_DESCRIPTION}"
        --licence ${VANDREL_LICENCE})
    if(arg_QT)
        if(NOT VANDREL_QT_ATTRIBUTIONS)
            message(FATAL_ERROR "A build that ships Qt needs VANDREL_QT_ATTRIBUTIONS (the "
                "src/3rdparty of Qt's source, its attribution files); its script sets it")
        endif()
        list(APPEND knows --qt ${VANDREL_QT_VERSION} --qt-source-version ${VANDREL_QT_SOURCE_VERSION}
            --qt-patch-folder ${VANDREL_QT_PATCH_FOLDER} --qt-prefix ${QT6_INSTALL_PREFIX}
            --qt-attributions ${VANDREL_QT_ATTRIBUTIONS})
        foreach(patch IN LISTS VANDREL_QT_PATCH_FILES)
            list(APPEND knows --qt-patch ${patch})
        endforeach()
    endif()
    if(arg_EMSCRIPTEN)
        list(APPEND knows --emscripten ${CMAKE_CXX_COMPILER})
    endif()
    if(arg_DEBIAN_BINARY)
        list(APPEND knows --debian-binary ${arg_DEBIAN_BINARY})
    endif()
    foreach(runtime IN LISTS arg_RUNTIME)
        list(APPEND knows --runtime ${runtime})
    endforeach()
    while(arg_TOOLS)
        list(POP_FRONT arg_TOOLS role command)
        list(APPEND knows --tool ${role} ${command})
    endwhile()

    if(arg_TARGET)
        set(copy_patches "")
        if(arg_QT AND VANDREL_QT_PATCH_FILES)
            set(copy_patches
                COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_FOLDER}/${VANDREL_QT_PATCH_FOLDER}
                COMMAND ${CMAKE_COMMAND} -E copy ${VANDREL_QT_PATCH_FILES}
                    ${arg_FOLDER}/${VANDREL_QT_PATCH_FOLDER})
        endif()
        set(prefix "")
        if(arg_PREFIX)
            set(prefix --prefix ${arg_PREFIX})
        endif()
        add_custom_command(TARGET ${arg_TARGET} POST_BUILD
            ${copy_patches}
            COMMAND ${VANDREL_PYTHON} ${VANDREL_PACK} finish ${arg_FOLDER} ${arg_BILL} ${arg_ZIP}
                ${prefix} --epoch ${VANDREL_SOURCE_DATE_EPOCH} ${knows}
            COMMENT "Finishing ${arg_ZIP}"
            VERBATIM)
        return()
    endif()

    if(arg_QT AND VANDREL_QT_PATCH_FILES)
        install(FILES ${VANDREL_QT_PATCH_FILES} DESTINATION ${VANDREL_QT_PATCH_FOLDER})
    endif()
    # CPack's steps read what pack.py is to be told as a list: no value of it
    # holds a ";".
    set(VANDREL_PACK_KNOWS "${knows}")
    set(VANDREL_PACK_BILL ${arg_BILL})
    foreach(step staged made)
        set(VANDREL_PACK_STEP ${step})
        configure_file(${PROJECT_SOURCE_DIR}/packaging/cpackstep.cmake.in
            ${CMAKE_CURRENT_BINARY_DIR}/cpack-${step}.cmake @ONLY)
    endforeach()
    configure_file(${PROJECT_SOURCE_DIR}/packaging/cpackproject.cmake.in
        ${CMAKE_CURRENT_BINARY_DIR}/cpackproject.cmake @ONLY)
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/cpack-staged.cmake PARENT_SCOPE)
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/cpack-made.cmake PARENT_SCOPE)
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpackproject.cmake PARENT_SCOPE)
endfunction()
