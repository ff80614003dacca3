# The patches the linked Qt was built with, for the packages that ship that
# Qt: their Qt-SOURCE.txt names each patch with what it mends, and the patch
# files go beside it in Qt-patches, as the LGPL asks of a changed Qt.
# scripts/lib/qtbuild.sh keeps a copy of them in the Qt's prefix, in patches/;
# a Qt without that folder comes from before the builder kept one, when no Qt
# carried a patch. VANDREL_QT_PATCHES names another folder.
#
# vandrel_qt_patches(BUILDER) reads them and sets, in the caller, for the
# notice's template (BUILDER is the script that builds that Qt):
#   VANDREL_QT_PATCH_FOLDER   the name of the packages' folder of patches
#   VANDREL_QT_PATCH_FILES    the patch files, in the order they were applied
#   VANDREL_QT_CHANGED        what was done to Debian's tarball: "unchanged",
#                             or "patched as below"
#   VANDREL_QT_PATCHING       the step BUILDER takes before it configures Qt
#                             ("patches it, "), or nothing
#   VANDREL_QT_PATCH_NOTICE   a paragraph naming each patch with the lines it
#                             opens with, between blank lines, or nothing
# With no patches the notice reads as it did before Qt could carry any.
function(vandrel_qt_patches builder)
    if(DEFINED VANDREL_QT_PATCHES)
        set(folder ${VANDREL_QT_PATCHES})
    else()
        set(folder ${QT6_INSTALL_PREFIX}/patches)
    endif()
    set(files "")
    if(IS_DIRECTORY "${folder}")
        file(GLOB files ${folder}/*.patch)
        list(SORT files)
        # A patch changed, added or taken away configures the build again.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder} ${files})
    endif()

    set(shipped_folder Qt-patches)
    set(VANDREL_QT_PATCH_FOLDER ${shipped_folder} PARENT_SCOPE)
    set(VANDREL_QT_PATCH_FILES ${files} PARENT_SCOPE)
    if(NOT files)
        set(VANDREL_QT_CHANGED unchanged PARENT_SCOPE)
        set(VANDREL_QT_PATCHING "" PARENT_SCOPE)
        set(VANDREL_QT_PATCH_NOTICE "" PARENT_SCOPE)
        return()
    endif()

    set(notice "\nThe tarball was patched before Qt was configured: the patches below were applied in the
order of their names, each with \"patch -p1\" in the tarball's top folder, as ${builder}
does. Each is in the folder ${shipped_folder} beside this file, and opens with what it mends:\n")
    foreach(file IN LISTS files)
        get_filename_component(name ${file} NAME)
        # What a patch mends is its header's Description (DEP-3's field, as
        # Debian's patches carry it): its first line and the lines that go on
        # from it, each opening with a space. Read line by line as text, not
        # as a list, which a ";" or "[" in a line would split or join.
        file(READ ${file} rest)
        set(mends "")
        set(in_description FALSE)
        while(NOT rest STREQUAL "")
            string(FIND "${rest}" "\n" end)
            if(end EQUAL -1)
                set(line "${rest}")
                set(rest "")
            else()
                string(SUBSTRING "${rest}" 0 ${end} line)
                math(EXPR end "${end} + 1")
                string(SUBSTRING "${rest}" ${end} -1 rest)
            endif()
            if(line MATCHES "^(diff |--- |\\+\\+\\+ |Index: |@@ )|^---$")
                break()
            elseif(line MATCHES "^Description: *(.*)$")
                set(in_description TRUE)
                string(APPEND mends "    ${CMAKE_MATCH_1}\n")
            elseif(in_description AND line MATCHES "^ (.*)$")
                set(text "${CMAKE_MATCH_1}")
                # A line of a lone "." stands for a blank one.
                if(text STREQUAL ".")
                    set(text "")
                endif()
                string(APPEND mends "    ${text}\n")
            else()
                set(in_description FALSE)
            endif()
        endwhile()
        if(mends STREQUAL "")
            message(FATAL_ERROR "The Qt patch ${file} has no Description field saying what it mends")
        endif()
        string(APPEND notice "\n${name}\n${mends}")
    endforeach()
    set(VANDREL_QT_CHANGED "patched as below" PARENT_SCOPE)
    set(VANDREL_QT_PATCHING "patches it, " PARENT_SCOPE)
    set(VANDREL_QT_PATCH_NOTICE "${notice}" PARENT_SCOPE)
endfunction()
