# Sourced by the scripts that build Vandrel against a Qt of the project's own
# (scripts/windows.sh, scripts/web.sh).

# Forgets the configuration of the build folder $1 when it was made against
# another Qt than the one at $2. A Qt whose key changed (new patches, say)
# lands in a prefix of its own, and CMake keeps the Qt it found first, so the
# build would go on linking the old one.
forget_other_qt() {
    grep -qsxF "Qt6_DIR:PATH=$2/lib/cmake/Qt6" "$1/CMakeCache.txt" || rm -f "$1/CMakeCache.txt"
}
