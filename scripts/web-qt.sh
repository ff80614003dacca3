#!/usr/bin/env bash
# Builds Qt (qtbase: Core, Gui, Widgets, Test and the browser's platform
# plugin) for WebAssembly with Debian's emscripten, from the upstream tarball
# of the system's own qt6-base source package, so the system's moc, rcc and
# uic serve it. Meant for Debian 13 (Qt 6.8 with emscripten 3.1.69), where
# scripts/web.sh runs it inside the root that scripts/debian13.sh keeps.
#
# The result is kept in a cache folder keyed by the Qt version and everything
# that shapes the build (these options and the compiler's version), and made
# again only when the key changes. It is built into a folder of its own and
# moved into place only when complete, so a half-made Qt is never used.
#
# usage: web-qt.sh        prints the prefix of a ready Qt, building it first when needed
#        web-qt.sh key    prints the cache key only
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/lib/mirror.sh"
. "$here/scripts/lib/packages.sh"
. "$here/scripts/lib/qtsource.sh"

if [ "$(id -u)" -eq 0 ]; then
    cache=${VANDREL_QT_WASM_CACHE:-/var/cache/vandrel/qt-wasm}
else
    cache=${VANDREL_QT_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vandrel/qt-wasm}
fi

log() { echo "web-qt: $*" >&2; }

install_missing emscripten nodejs qt6-base-dev dpkg-dev xz-utils cmake ninja-build >&2
source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
emscripten_root=/usr/share/emscripten

# Only what Vandrel and its tests use. OpenGL stays: the browser's backing
# store, which widgets draw into, is built only with it. Threads are off, so
# the site needs no cross-origin isolation and any static host serves it.
# Asyncify lets a modal box wait inside the handler that shows it, as on the
# desktop.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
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

cache_key() {
    {
        echo "qt6-base $source_version"
        printf '%s\n' "${qt_options[@]}"
        "$emscripten_root/emcc" --version | head -n 1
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

# Qt's configure looks for an emsdk folder; Debian lays emscripten out under
# /usr/share/emscripten, so a folder of two entries stands in for one.
emsdk_shim() {
    local emsdk="$cache/emsdk"
    mkdir -p "$emsdk"
    echo "EMSCRIPTEN_ROOT = '${emscripten_root#/}'" >"$emsdk/.emscripten"
    ln -sfn /usr "$emsdk/usr"
    echo "$emsdk"
}

# One build folder per Qt version: a build that was stopped goes on where it
# stopped, and one whose options changed is configured again in place. Only a
# finished install is ever moved into place, under its key.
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
    if [ "$(cat "$work/.configured-key" 2>/dev/null)" != "$key" ]; then
        rm -f "$work/build/CMakeCache.txt"
    fi
    local started=$SECONDS
    log "configuring Qt $source_version for WebAssembly into $prefix"
    EMSDK=$(emsdk_shim) cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$emscripten_root/cmake/Modules/Platform/Emscripten.cmake" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${qt_options[@]}" >"$work/configure.log" 2>&1 \
        || { tail -n 40 "$work/configure.log" >&2; exit 1; }
    echo "$key" >"$work/.configured-key"
    log "configured in $((SECONDS - started)) s; building"
    EMSDK=$(emsdk_shim) nice -n 5 cmake --build "$work/build" >"$work/build.log" 2>&1 \
        || { tail -n 60 "$work/build.log" >&2; exit 1; }
    rm -rf "$work/stage"
    DESTDIR="$work/stage" cmake --install "$work/build" >"$work/install.log" 2>&1 \
        || { tail -n 40 "$work/install.log" >&2; exit 1; }
    log "built in $((SECONDS - started)) s"
    printf '%s\n' "$source_version" >"$work/stage$prefix/.vandrel-qt-source-version"
    tar -xf "$tarball" -C "$work/stage$prefix" --wildcards --strip-components=2 \
        '*/LICENSES/LGPL-3.0-only.txt'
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
