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
#        web.sh test [PASS OPTIONS]
#                         the same as check, then the browser pass in Debian's headless
#                         Chromium, in its headless Firefox ESR and in its WebKitGTK
#                         on a private X server
#        web.sh pass [PASS OPTIONS]
#                         the browser pass alone, on the site and the tools that the
#                         last "test" built
#        PASS OPTIONS:    --engine chromium|firefox|webkit (again for another; all
#                         three unless named), --only PATTERN (the tests whose names
#                         match, as node's --test-name-pattern takes it), --repeat N
#                         (each engine's pass N times in a row, every run counted),
#                         --side-by-side (the engines at once, each its own browser,
#                         profile and X server, each one's report shown whole);
#                         after the pass, Orca's road (tests/orca/browserroad.py)
#                         in each chosen engine but WebKit, unless --only names
#                         the pass's tests; --only orca runs only Orca's roads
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
# Orca's roads in Chromium and Firefox: Orca, the accessibility bus, a
# session bus for it, and the keyboard's keys.
test_packages=(chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb xclip npm fonts-dejavu-core
               orca at-spi2-core dbus xdotool)

log() { echo "web: $*"; }

# In the root: the site and the zip, and with "tests" the model tests and the
# benchmarks' baseline built for WebAssembly too, in the root's copy of the
# clone.
build_in_root() {
    bash "$here/scripts/debian13.sh" "bash scripts/web.sh site ${1:-}"
    rm -rf "$out/site" "$out/packages" "$out/vandrel.js.symbols"
    mkdir -p "$out"
    cp -r "$root$clone/build-web/site" "$root$clone/build-web/packages" "$out/"
    # The wasm's function names, which the pass's page errors are named by.
    cp "$root$clone/build-web/src/vandrel.js.symbols" "$out/"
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

# The browser pass's choices, from PASS OPTIONS.
engines=()
only=''
repeat=1
side_by_side=0
pass_options() {
    while [ $# -gt 0 ]; do
        case "$1" in
        --engine)
            case "${2:-}" in
            chromium|firefox|webkit) engines+=("$2") ;;
            *) echo "web: --engine takes chromium, firefox or webkit" >&2; exit 2 ;;
            esac
            shift 2 ;;
        --only)
            [ -n "${2:-}" ] || { echo "web: --only takes a pattern" >&2; exit 2; }
            only=$2
            shift 2 ;;
        --repeat)
            [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "web: --repeat takes a count from 1" >&2; exit 2; }
            repeat=$2
            shift 2 ;;
        --side-by-side)
            side_by_side=1
            shift ;;
        *)
            echo "web: no pass option $1" >&2
            exit 2 ;;
        esac
    done
    [ ${#engines[@]} -gt 0 ] || engines=(chromium firefox webkit)
}

# One engine's pass, run after run; every run is reported, and the last line
# counts those that passed. Fails unless all did.
engine_runs() {
    local engine=$1 run passed=0 pattern=() status
    # A whole engine's pass takes 2 to 6 minutes, on a busy machine too.
    local pass_limit=${VANDREL_PASS_LIMIT:-1500}
    [ -n "$only" ] && pattern=(--test-name-pattern="$only")
    for ((run = 1; run <= repeat; ++run)); do
        log "the browser pass in $engine, run $run of $repeat${only:+, the tests matching \"$only\"}"
        # A page that never answers must not hold CI for ever: past the limit
        # the run ends, with the browser, its driver and its X server (timeout
        # ends the whole process group that node starts).
        if VANDREL_BROWSER_ENGINE=$engine VANDREL_DEMOCHECK="$out/host/tests/asm/vandrel_democheck" \
            VANDREL_WEB_SHOTS="$out/browserpass-shots/$engine" \
            timeout --kill-after=30 "$pass_limit" \
            node "${pattern[@]}" "$here/tests/web/browserpass.mjs" "$out/site" </dev/null; then
            passed=$((passed + 1))
        else
            status=$?
            [ "$status" = 124 ] && log "the browser pass in $engine did not end within $pass_limit s"
            log "the browser pass in $engine, run $run of $repeat, failed"
        fi
    done
    log "$engine: $passed of $repeat runs passed"
    [ "$passed" = "$repeat" ]
}

# The chosen engines' passes, one engine after another or side by side; each
# engine runs every one of its runs whatever another's do. Fails if any run
# failed.
run_passes() {
    local engine index status=0 reports pids=()
    if [ "$side_by_side" = 0 ]; then
        for engine in "${engines[@]}"; do
            engine_runs "$engine" || status=1
        done
        return "$status"
    fi
    reports=$(mktemp -d)
    for engine in "${engines[@]}"; do
        engine_runs "$engine" >"$reports/$engine" 2>&1 &
        pids+=($!)
    done
    for index in "${!engines[@]}"; do
        wait "${pids[$index]}" || status=1
        cat "$reports/${engines[$index]}"
    done
    rm -rf "$reports"
    return "$status"
}

# Orca's road in each chosen engine that gives its page to Orca (WebKitGTK's
# adapter turns its accessibility off), run after run. Fails if any failed.
orca_roads() {
    local engine run status=0
    for engine in "${engines[@]}"; do
        [ "$engine" = webkit ] && continue
        for ((run = 1; run <= repeat; ++run)); do
            log "Orca's road in $engine, run $run of $repeat"
            /usr/bin/python3 "$here/tests/orca/browserroad.py" "$engine" "$out/site" </dev/null \
                || { log "Orca's road in $engine, run $run of $repeat, failed"; status=1; }
        done
    done
    return "$status"
}

# The pass and Orca's roads, as --only chooses.
passes_and_roads() {
    local status=0
    if [ "$only" != orca ]; then run_passes || status=1; fi
    if [ -z "$only" ] || [ "$only" = orca ]; then orca_roads || status=1; fi
    return "$status"
}

# What the pass needs beside the site: its npm tools and the host's
# democheck, which assembles and runs the export's download.
pass_ready() {
    [ -f "$out/site/index.html" ] && [ -x "$out/host/tests/asm/vandrel_democheck" ] \
        && [ -d "$here/tools/node_modules/puppeteer-core" ]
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
        -DVANDREL_QT_SOURCE_VERSION="$(cat "$qt/.vandrel-qt-source-version")" \
        -DVANDREL_QT_ATTRIBUTIONS="$(qt_attributions "$qt" "$out/qt-attributions")" >/dev/null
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
    pass_options "${@:2}"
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
    passes_and_roads
    ;;
pass)
    pass_options "${@:2}"
    pass_ready || { echo "web: no site and tools for the pass yet; run: bash $0 test" >&2; exit 1; }
    install_missing "${test_packages[@]}"
    passes_and_roads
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
    echo "usage: $0 package|serve [PORT]|check|test [PASS OPTIONS]|pass [PASS OPTIONS]|bench [ROUNDS]|qt|packages" >&2
    exit 2
    ;;
esac
