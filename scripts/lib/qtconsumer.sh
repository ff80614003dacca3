# Sourced by the scripts that build Vandrel against a Qt of the project's own
# (scripts/windows.sh, scripts/web.sh).

# Forgets the configuration of the build folder $1 when it was made against
# another Qt than the one at $2. A Qt whose key changed (new patches, say)
# lands in a prefix of its own, and CMake keeps the Qt it found first, so the
# build would go on linking the old one.
forget_other_qt() {
    grep -qsxF "Qt6_DIR:PATH=$2/lib/cmake/Qt6" "$1/CMakeCache.txt" || rm -f "$1/CMakeCache.txt"
}

# qt_tarball PREFIX: prints the upstream tarball that the Qt in PREFIX was
# built from, which its cache keeps beside it.
qt_tarball() {
    local prefix=$1 version tarball
    version=$(cat "$prefix/.vandrel-qt-source-version")
    tarball=$(ls "$(dirname "$prefix")"/apt/source/qt6-base_"${version%-*}".orig.tar.* | head -n 1)
    [ -f "$tarball" ] || { echo "no tarball of qt6-base $version beside $prefix" >&2; return 1; }
    echo "$tarball"
}

# qt_attributions PREFIX OUT: prints a folder of Qt's own attribution files
# for the other projects in its src/3rdparty (each PART/qt_attribution.json),
# taken from the very tarball the Qt in PREFIX was built from. Unpacked once
# into OUT, under the tarball's name, whole before it is named.
qt_attributions() {
    local prefix=$1 out=$2 tarball folder
    tarball=$(qt_tarball "$prefix") || return 1
    folder="$out/$(basename "$tarball")"
    if [ ! -d "$folder" ]; then
        rm -rf "$folder.partial"
        mkdir -p "$folder.partial"
        tar -xf "$tarball" -C "$folder.partial" --wildcards --strip-components=3 \
            '*/src/3rdparty/*/qt_attribution.json'
        mv "$folder.partial" "$folder"
    fi
    echo "$folder"
}
