#!/usr/bin/env bash
# Builds Qt (qtbase: Core, Gui, Widgets, Test, the windows platform plugin and
# the Windows styles) for 64-bit Windows with Debian's mingw-w64, from the
# upstream tarball of the host's own qt6-base source package, so the host's
# moc, rcc and uic serve it.
#
# The result is kept in a cache folder keyed by the Qt version and everything
# that shapes the build (these options, the toolchain file, the compiler's
# version), and made again only when the key changes; scripts/lib/qtbuild.sh
# builds it, never leaving a half-made Qt in place.
#
# usage: windows-qt.sh        prints the prefix of a ready Qt, building it first when needed
#        windows-qt.sh key    prints the cache key only
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/lib/qtbuild.sh"

if [ "$(id -u)" -eq 0 ]; then
    cache=${VANDREL_QT_MINGW_CACHE:-/var/cache/vandrel/qt-mingw}
else
    cache=${VANDREL_QT_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vandrel/qt-mingw}
fi
toolchain="$here/cmake/mingw-w64-x86_64.cmake"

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
# The parts of Qt that no window of Vandrel's reaches (scripts/lib/qtbuild.sh
# lists them) are left out so a build from nothing stays well inside CI's
# time. The list is proven on Qt 6.4, which CI builds; later Qt (6.8 on
# Debian 13) keeps the options it was proven with until the list is tried
# there.
if $qt_6_4; then
    for feature in "${qt_unused_features[@]}"; do
        qt_options+=("-DFEATURE_$feature=OFF")
    done
fi

qt_name=windows-qt
qt_target=x86_64-w64-mingw32
# Applied, keyed and named in the packages' Qt-SOURCE.txt as the browser's
# are. They are made against Qt 6.4, which CI builds; later Qt (6.8 on Debian
# 13) lacks their mends still, but its source differs where they apply, so it
# takes none until they are made for it.
qt_patches=
$qt_6_4 && qt_patches="$here/patches/qt-mingw"
qt_configure=(
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
qt_key_inputs() {
    cat "$toolchain"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
}
qt_environment() { "$@"; }
qt_main "$@"
