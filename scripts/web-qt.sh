#!/usr/bin/env bash
# Builds Qt (qtbase: Core, Gui, Widgets, Test and the browser's platform
# plugin) for WebAssembly with Debian's emscripten, from the upstream tarball
# of the system's own qt6-base source package, so the system's moc, rcc and
# uic serve it, with the patches in patches/qt-wasm/ applied. Meant for
# Debian 13 (Qt 6.8 with emscripten 3.1.69), where scripts/web.sh runs it
# inside the root that scripts/debian13.sh keeps.
#
# The result is kept in a cache folder keyed by the Qt version and everything
# that shapes the build (these options, the patches, the compiler's version),
# and made again only when the key changes; scripts/lib/qtbuild.sh builds it,
# never leaving a half-made Qt in place.
#
# usage: web-qt.sh        prints the prefix of a ready Qt, building it first when needed
#        web-qt.sh key    prints the cache key only
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/lib/packages.sh"
. "$here/scripts/lib/qtbuild.sh"

if [ "$(id -u)" -eq 0 ]; then
    cache=${VANDREL_QT_WASM_CACHE:-/var/cache/vandrel/qt-wasm}
else
    cache=${VANDREL_QT_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vandrel/qt-wasm}
fi

install_missing emscripten nodejs qt6-base-dev dpkg-dev xz-utils patch cmake ninja-build >&2
source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
emscripten_root=/usr/share/emscripten

# Only what Vandrel and its tests use. OpenGL stays: the browser's backing
# store, which widgets draw into, is built only with it. Threads are off, so
# the site needs no cross-origin isolation and any static host serves it.
# Asyncify lets a modal box wait inside the handler that shows it, as on the
# desktop. Built for size: the whole of Qt that the program reaches goes to
# every visitor, and the program spends its time waiting on the user.
# Qt 6.8's unity build compiles a target's sources in batches, which makes
# the build from nothing several times quicker.
qt_options=(
    -DCMAKE_BUILD_TYPE=MinSizeRel
    -DQT_UNITY_BUILD=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DQT_QMAKE_DEVICE_OPTIONS=QT_EMSCRIPTEN_ASYNCIFY=1
    -DFEATURE_thread=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF
)
# With no Windows style here, the input dialog and the table view go too.
for feature in "${qt_unused_features[@]}" inputdialog tableview; do
    qt_options+=("-DFEATURE_$feature=OFF")
done

# Qt's configure looks for an emsdk folder; Debian lays emscripten out under
# /usr/share/emscripten, so a folder of two entries stands in for one.
emsdk_shim() {
    local emsdk="$cache/emsdk"
    mkdir -p "$emsdk"
    echo "EMSCRIPTEN_ROOT = '${emscripten_root#/}'" >"$emsdk/.emscripten"
    ln -sfn /usr "$emsdk/usr"
    echo "$emsdk"
}

qt_name=web-qt
qt_target=WebAssembly
qt_patches="$here/patches/qt-wasm"
qt_configure=(
    -DCMAKE_TOOLCHAIN_FILE="$emscripten_root/cmake/Modules/Platform/Emscripten.cmake"
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
)
qt_key_inputs() { "$emscripten_root/emcc" --version | head -n 1; }
qt_environment() { EMSDK=$(emsdk_shim) "$@"; }

# The accessibility layer puts the program's names and values into the page,
# where a file name holding markup could run script; the patches make it set
# them as text only. A source whose layer names any way of setting markup
# from a string (innerHTML, outerHTML, insertAdjacentHTML), even in a comment,
# is not built.
qt_check_source() {
    local src=$1 layer=src/plugins/platforms/wasm/qwasmaccessibility file found status=0
    for file in "$layer.cpp" "$layer.h"; do
        [ -f "$src/$file" ] && continue
        qt_log "$file is not in the source, so the accessibility layer cannot be checked"
        return 1
    done
    found=$(grep -nHE 'innerHTML|outerHTML|insertAdjacentHTML' "$src/$layer.cpp" "$src/$layer.h") \
        || status=$?
    [ "$status" -eq 1 ] && return 0
    [ "$status" -eq 0 ] || { qt_log "the accessibility layer could not be read"; return 1; }
    local line text
    while IFS=: read -r file line text; do
        qt_log "${file#"$src/"}, line $line, sets markup from a string: ${text#"${text%%[![:space:]]*}"}"
    done <<<"$found"
    qt_log "the accessibility layer must set names and values as text; Qt is not built"
    return 1
}

qt_main "$@"
