#!/usr/bin/env bash
# Vandrel for Windows, cross-built on Debian: "package" builds vandrel.exe
# against the project's own Qt for MinGW (scripts/windows-qt.sh) and packs the
# setup program and the zip, their program files stripped, and the symbols zip
# with the debugging information into build-windows/packages/; "test" does the same
# with the tests, then runs the Windows pass under Wine on private Xvfb
# servers, in Wine prefixes made fresh for the pass, never the user's own
# ~/.wine; "packages" only installs what "test" needs.
#
# usage: windows.sh package|test|packages
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VANDREL_WINDOWS_BUILD:-$here/build-windows}
mode=${1:-}

. "$here/scripts/lib/packages.sh"
. "$here/scripts/lib/qtconsumer.sh"

packages=(cmake ninja-build qt6-base-dev dpkg-dev xz-utils g++-mingw-w64-x86-64-posix
          binutils-mingw-w64-x86-64 nsis zip unzip python3)
# Wine shows programs the host's fonts too: DejaVu Sans and Lohit Devanagari
# give the file-name tests Arabic and Devanagari letters to shape.
test_packages=(wine wine64 xvfb xdotool x11-utils fonts-dejavu-core fonts-lohit-deva)

log() { echo "windows: $*"; }

configure_and_build() {
    local qt tarball licence_dir
    qt=$(bash "$here/scripts/windows-qt.sh")
    forget_other_qt "$build" "$qt"
    # Qt's licence comes from the very tarball it was built from.
    tarball=$(qt_tarball "$qt")
    licence_dir="$build/qt-licence"
    if [ ! -s "$licence_dir/LGPL-3.0-only.txt" ]; then
        rm -rf "$licence_dir"
        mkdir -p "$licence_dir"
        tar -xf "$tarball" -C "$licence_dir" --wildcards --strip-components=2 \
            '*/LICENSES/LGPL-3.0-only.txt'
    fi
    # With debugging information, which ships apart in the symbols zip.
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
        -DVANDREL_QT_LICENSE="$licence_dir/LGPL-3.0-only.txt" -DVANDREL_QT_PATCHES="$qt/patches" \
        -DVANDREL_QT_SOURCE_VERSION="$(cat "$qt/.vandrel-qt-source-version")" \
        -DVANDREL_QT_ATTRIBUTIONS="$(qt_attributions "$qt" "$build/qt-attributions")" \
        -DVANDREL_WINE_RUN="$here/tests/windows/winerun.sh" \
        -DVANDREL_BENCHMARKS=ON \
        "$@" >/dev/null
    cmake --build "$build"
}

pack() {
    rm -rf "$build/packages"
    (cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
    cmake --build "$build" --target vandrel_symbols_zip >/dev/null
    ls "$build"/packages/vandrel-*-win64.exe "$build"/packages/vandrel-*-win64.zip \
        "$build"/packages/vandrel-*-win64-symbols.zip
}

case "$mode" in
package)
    install_missing "${packages[@]}"
    configure_and_build -DBUILD_TESTING=OFF
    pack
    ;;
test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    # The installed road is driven from Linux by the end-to-end harness, built
    # for this machine beside the cross build, and assembles the exported demo.
    bash "$here/scripts/setup.sh" packages
    cmake -S "$here" -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=ON >/dev/null
    cmake --build "$build/host" --target vandrel_wine_road vandrel_wine_reader
    bash "$here/scripts/npm-tools.sh"
    configure_and_build -DBUILD_TESTING=ON
    pack
    bash "$here/tests/windows/windowspass.sh" "$build"
    ;;
packages)
    # Only what "test" installs; .ci/run installs it first, then makes the
    # Qt for Windows beside the Linux suites.
    install_missing "${packages[@]}" "${test_packages[@]}"
    ;;
*)
    echo "usage: $0 package|test|packages" >&2
    exit 2
    ;;
esac
