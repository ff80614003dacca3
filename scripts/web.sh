#!/usr/bin/env bash
# Vandrel in the browser, built with Debian 13's emscripten against the
# project's own Qt for WebAssembly (scripts/web-qt.sh), inside the Debian 13
# root that scripts/debian13.sh keeps; it runs on this machine whatever its
# release.
#
# usage: web.sh package   the site into build-web/site/ and its zip into build-web/packages/
#        web.sh serve [PORT]
#                         serves build-web/site/ on localhost (8083 unless PORT says)
#        web.sh check     the same as package, then the zip's checksums and the bill of
#                         materials checked, and the model tests built for the browser,
#                         under node (what CI runs)
#        web.sh test      the same as check, then the browser pass in Debian's headless
#                         Chromium, then in its headless Firefox ESR, then in its
#                         WebKitGTK on a private X server
#        web.sh bench     the browser figures (bench/webfigures.mjs) against a minimal
#                         Qt window built by the same toolchain; scripts/bench.sh runs it
#        web.sh qt        only makes the Qt for WebAssembly, as CI does beside the suites
#        web.sh packages  only installs what "test" needs on this machine
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${VANDREL_WEB_BUILD:-$here/build-web}
mode=${1:-}

. "$here/scripts/lib/packages.sh"
. "$here/scripts/lib/qtconsumer.sh"

root=${VANDREL_DEBIAN13_ROOT:-/var/cache/vandrel/debian13}
clone=${VANDREL_DEBIAN13_CLONE:-/work/vandrel}
# cmake tells the root the commit and its time (scripts/debian13.sh).
host_packages=(debootstrap debian-archive-keyring zip unzip python3 cmake git)
# The browser pass's three engines, and for WebKit's the X server it draws
# on and the clipboard's reader.
test_packages=(chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb xclip npm fonts-dejavu-core)

log() { echo "web: $*"; }

# In the root: the site and the zip, and with "tests" the model tests and the
# benchmarks' baseline built for WebAssembly too, in the root's copy of the
# clone.
build_in_root() {
    bash "$here/scripts/debian13.sh" "bash scripts/web.sh site ${1:-}"
    rm -rf "$out/site" "$out/packages"
    mkdir -p "$out"
    cp -r "$root$clone/build-web/site" "$root$clone/build-web/packages" "$out/"
}

# The checksums beside the zip check it, the zip holds exactly the site, and
# the site's bill of materials names every file in it.
check_downloads() {
    local unpacked
    install_missing npm
    bash "$here/scripts/npm-tools.sh"
    (cd "$out/packages" && sha256sum --strict -c SHA256SUMS)
    unpacked=$(mktemp -d)
    unzip -q "$out"/packages/vandrel-*-web.zip -d "$unpacked"
    diff -r "$out/site" "$unpacked" || { rm -rf "$unpacked"; log "the zip is not the site"; exit 1; }
    rm -rf "$unpacked"
    node "$here/tests/packaging/checkbom.mjs" "$out/site/vandrel.cdx.json" "$out/site" web
}

case "$mode" in
site)
    # Run inside the root by build_in_root.
    testing=OFF
    [ "${2:-}" = tests ] && testing=ON
    qt=$(bash "$here/scripts/web-qt.sh")
    forget_other_qt "$out" "$qt"
    EMSDK=$(dirname "$qt")/emsdk "$qt/bin/qt-cmake" -S "$here" -B "$out" -G Ninja \
        -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=$testing -DVANDREL_BENCHMARKS=$testing \
        -DVANDREL_QT_LICENSE="$qt/LGPL-3.0-only.txt" -DVANDREL_QT_PATCHES="$qt/patches" \
        -DVANDREL_QT_SOURCE_VERSION="$(cat "$qt/.vandrel-qt-source-version")" >/dev/null
    cmake --build "$out"
    cmake --build "$out" --target vandrel_site
    ;;
minimalsite)
    # Run inside the root: the minimal window's page, beside the site.
    cmake --build "$out" --target minimalwindow
    rm -rf "$out/minimal-site"
    mkdir -p "$out/minimal-site"
    cp "$out"/bench/minimalwindow.{html,js,wasm} "$out"/bench/qtloader.js "$out"/bench/qtlogo.svg \
        "$out/minimal-site/"
    # Served as the site is, with the same precompressed copies.
    node packaging/web/precompress.mjs "$out"/minimal-site/{minimalwindow.js,minimalwindow.wasm,qtloader.js}
    ;;
modeltests)
    # Run inside the root: the model tests, built for WebAssembly, under node.
    ctest --test-dir "$out" --output-on-failure
    ;;
package)
    install_missing "${host_packages[@]}"
    build_in_root
    ls "$out"/packages/vandrel-*-web.zip
    ;;
serve)
    [ -f "$out/site/index.html" ] || { echo "web: no site yet; run: bash $0 package" >&2; exit 1; }
    exec python3 "$here/tests/web/serve.py" "$out/site" "${2:-8083}"
    ;;
check)
    install_missing "${host_packages[@]}"
    build_in_root tests
    check_downloads
    bash "$here/scripts/debian13.sh" "bash scripts/web.sh modeltests"
    ;;
test)
    install_missing "${host_packages[@]}" "${test_packages[@]}"
    build_in_root tests
    check_downloads
    bash "$here/scripts/debian13.sh" "bash scripts/web.sh modeltests"
    # The export's download is assembled and run by the host's democheck.
    bash "$here/scripts/setup.sh" packages
    cmake -S "$here" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=ON >/dev/null
    cmake --build "$out/host" --target vandrel_democheck
    bash "$here/scripts/npm-tools.sh"
    # The same pass in each engine, one after the other.
    for engine in chromium firefox webkit; do
        log "the browser pass in $engine"
        VANDREL_BROWSER_ENGINE=$engine VANDREL_DEMOCHECK="$out/host/tests/asm/vandrel_democheck" \
            node "$here/tests/web/browserpass.mjs" "$out/site"
    done
    ;;
bench)
    install_missing "${host_packages[@]}" "${test_packages[@]}"
    build_in_root tests
    bash "$here/scripts/debian13.sh" "bash scripts/web.sh minimalsite"
    rm -rf "$out/minimal-site"
    cp -r "$root$clone/build-web/minimal-site" "$out/"
    bash "$here/scripts/npm-tools.sh"
    node "$here/bench/webfigures.mjs" "$out/site" "$out/minimal-site" "${2:-9}"
    ;;
qt)
    install_missing "${host_packages[@]}"
    bash "$here/scripts/debian13.sh" "bash scripts/web-qt.sh >/dev/null"
    ;;
packages)
    install_missing "${host_packages[@]}" "${test_packages[@]}"
    ;;
*)
    echo "usage: $0 package|serve [PORT]|check|test|bench [ROUNDS]|qt|packages" >&2
    exit 2
    ;;
esac
