#!/usr/bin/env bash
# Builds Qt (qtbase: Core, Gui, Widgets, Test, the windows platform plugin and
# the Windows styles) for 64-bit Windows with Debian's mingw-w64, from the
# upstream tarball of the host's own qt6-base source package, so the host's
# moc, rcc and uic serve it.
#
# The result is kept in a cache folder keyed by the Qt version and everything
# that shapes the build (these options, the toolchain file, the compiler's
# version), and made again only when the key changes. It is built into a
# folder of its own and moved into place only when complete, so a half-made
# Qt is never used.
#
# usage: windows-qt.sh        prints the prefix of a ready Qt, building it first when needed
#        windows-qt.sh key    prints the cache key only
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/lib/mirror.sh"
. "$here/scripts/lib/qtsource.sh"

if [ "$(id -u)" -eq 0 ]; then
    cache=${VANDREL_QT_MINGW_CACHE:-/var/cache/vandrel/qt-mingw}
else
    cache=${VANDREL_QT_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vandrel/qt-mingw}
fi
toolchain="$here/cmake/mingw-w64-x86_64.cmake"

log() { echo "windows-qt: $*" >&2; }

source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$source_version" ]; then
    echo "windows-qt: the host's qt6-base-dev is not installed" >&2
    exit 1
fi

# Only what Vandrel and its tests use. Tablet support is off because Debian's
# repacked tarball leaves out the Wintab headers the windows plugin would need;
# dynamic GL goes with OpenGL. In Qt 6.4, direct2d would compile the windows
# plugin twice, and DirectWrite goes with it (its font database is built only
# beside direct2d), so text is drawn by GDI's font engine. Later Qt (6.8 on
# Debian 13) builds its Windows font database only with both, so they keep
# upstream's default there.
qt_6_4=false
dpkg --compare-versions "$source_version" lt 6.5 && qt_6_4=true
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_tabletevent=OFF
)
if $qt_6_4; then
    qt_options+=(-DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF)
fi
qt_options+=(
    -DFEATURE_freetype=OFF
    -DFEATURE_harfbuzz=ON
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF
)
# Parts of Qt that Vandrel, its tests and the Windows styles never reach, left
# out so a build from nothing stays well inside CI's time: the widgets no
# window of Vandrel's uses and the dialogs it draws itself, style sheets, the
# graphics view, MIME types, file watching, undo, and the gif and ico readers.
# HarfBuzz stays, Qt's own copy of it: without it the letters of scripts that
# join them (Arabic, the Indic scripts) in a file name would stand unjoined.
# The input dialog and the table view stay too: Qt 6.4's vista style builds
# only with them. The list is proven on Qt 6.4, which CI builds; later Qt (6.8
# on Debian 13) keeps the options it was proven with until the list is tried
# there.
qt_left_out=(
    gif ico movie
    systemtrayicon sessionmanager whatsthis undocommand undostack undogroup
    style_stylesheet graphicsview graphicseffect scroller
    treewidget tablewidget columnview datawidgetmapper undoview
    commandlinkbutton datetimeedit calendarwidget textbrowser splashscreen
    lcdnumber fontcombobox toolbox dockwidget mdiarea dial keysequenceedit
    syntaxhighlighter
    colordialog filedialog fontdialog progressdialog errormessage wizard
    mimetype filesystemwatcher
    jalalicalendar hijricalendar islamiccivilcalendar
    transposeproxymodel concatenatetablesproxymodel
)
if $qt_6_4; then
    for feature in "${qt_left_out[@]}"; do
        qt_options+=("-DFEATURE_$feature=OFF")
    done
fi

cache_key() {
    {
        echo "qt6-base $source_version"
        printf '%s\n' "${qt_options[@]}"
        cat "$toolchain"
        x86_64-w64-mingw32-g++-posix --version | head -n 1
    } | sha256sum | cut -c1-16
}
key="${source_version%%+*}-$(cache_key)"
prefix="$cache/$key"
if [ "${1:-}" = key ]; then
    echo "$key"
    exit 0
fi
if [ -f "$prefix/.vandrel-qt-ready" ]; then
    echo "$prefix"
    exit 0
fi

# One build folder per Qt version: a build that was stopped (the machine or
# the session ended) goes on where it stopped, and one whose options changed
# is configured again in place, so only what the change touches is built
# again. Only a finished install is ever moved into place, under its key.
build_qt() {
    local tarball work="$cache/qtbase-${source_version%%+*}.building"
    tarball=$(fetch_qt_source "$cache/apt" "$source_version")
    if [ ! -f "$work/.unpacked" ]; then
        rm -rf "$work"
        mkdir -p "$work/src"
        log "unpacking $(basename "$tarball")"
        tar -xf "$tarball" -C "$work/src" --strip-components=1
        touch "$work/.unpacked"
    fi
    # Configured with other options before, it is configured afresh: an
    # option no longer given would keep its old value in CMake's cache. What
    # was built stays, and is built again only where the options reach it.
    if [ "$(cat "$work/.configured-key" 2>/dev/null)" != "$key" ]; then
        rm -f "$work/build/CMakeCache.txt"
    fi
    log "configuring Qt $source_version for x86_64-w64-mingw32 into $prefix"
    cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${qt_options[@]}" >"$work/configure.log" 2>&1 \
        || { tail -n 40 "$work/configure.log" >&2; exit 1; }
    echo "$key" >"$work/.configured-key"
    log "building (about 25 minutes on two idle cores)"
    local started=$SECONDS
    nice -n 5 cmake --build "$work/build" >"$work/build.log" 2>&1 \
        || { tail -n 60 "$work/build.log" >&2; exit 1; }
    # Staged, then moved whole to the prefix it was configured for.
    rm -rf "$work/stage"
    DESTDIR="$work/stage" cmake --install "$work/build" >"$work/install.log" 2>&1 \
        || { tail -n 40 "$work/install.log" >&2; exit 1; }
    log "built in $((SECONDS - started)) s"
    # Where the source came from, for the packages' notice.
    printf '%s\n' "$source_version" >"$work/stage$prefix/.vandrel-qt-source-version"
    rm -rf "$prefix"
    mv "$work/stage$prefix" "$prefix"
    touch "$prefix/.vandrel-qt-ready"
    rm -rf "$work"
}

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
[ -f "$prefix/.vandrel-qt-ready" ] || build_qt
echo "$prefix"
