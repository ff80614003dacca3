# cmake -DFOLDER=... -P sha256sums.cmake, or included with FOLDER set: writes
# FOLDER/SHA256SUMS, a line for each file in FOLDER in sha256sum's own form, so
# "sha256sum -c SHA256SUMS" there checks every download beside it. Included
# by CPack after a package is made, where PACKAGES names the packages that it
# copies into FOLDER next, each counted under the name it takes there.
get_filename_component(FOLDER "${FOLDER}" ABSOLUTE)
file(GLOB names LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM names SHA256SUMS)
list(FILTER names EXCLUDE REGEX "\\.partial$")
foreach(name IN LISTS names)
    set(path_${name} ${FOLDER}/${name})
endforeach()
foreach(package IN LISTS PACKAGES)
    get_filename_component(name ${package} NAME)
    list(APPEND names ${name})
    set(path_${name} ${package})
endforeach()
list(REMOVE_DUPLICATES names)
# In the order of the names, as sha256sum given a sorted list writes them.
list(SORT names COMPARE STRING)
set(sums "")
foreach(name IN LISTS names)
    file(SHA256 ${path_${name}} sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${FOLDER}/SHA256SUMS.partial "${sums}")
file(RENAME ${FOLDER}/SHA256SUMS.partial ${FOLDER}/SHA256SUMS)
