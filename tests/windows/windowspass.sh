#!/usr/bin/env bash
# windowspass.sh BUILD: the Windows pass over a cross build that
# scripts/windows.sh made and packed. On private Xvfb servers, under Debian's
# Wine (64-bit), in Wine prefixes made fresh in BUILD for this pass:
#  1. the package's imports: every DLL is shipped or a part of Windows;
#  2. the Qt Test suite built for Windows, through ctest, two tests at a time;
#  3. the installed road: the setup program run silently, the installed
#     vandrel.exe driven as a person would (tests/wine), then the uninstaller,
#     which must leave nothing behind.
set -euo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
log() { echo "windows pass: $*"; }

setup=$(ls "$build"/packages/vandrel-*-win64.exe)
zip=$(ls "$build"/packages/vandrel-*-win64.zip)
qt=$(sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6$|\1|p' "$build/CMakeCache.txt")
[ -d "$qt/bin" ] || { echo "windows pass: no Qt for Windows found from $build" >&2; exit 1; }

work="$build/windows-pass"
pids=()
finish() {
    local pid
    for prefix in "$work"/prefix-*; do
        [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap finish EXIT
rm -rf "$work"
mkdir -p "$work"

# 1. The imports, of the zip as a user unpacks it, and its files stripped.
# The check must also see a library that is gone and a file left unstripped,
# and the symbols zip must hold the debugging information of every file
# shipped, named by its debug link.
# The checksums beside the packages check them all, and each zip's bill of
# materials names every file it holds.
(cd "$build/packages" && sha256sum --strict -c SHA256SUMS)
unzip -q "$zip" -d "$work/unpacked"
folder=$(ls -d "$work"/unpacked/*/)
node "$here/tests/packaging/checkbom.mjs" "$folder/vandrel.cdx.json" "$folder" windows
bash "$here/tests/windows/importcheck.sh" "$folder"
cp -r "$folder" "$work/incomplete"
rm "$work/incomplete/libwinpthread-1.dll"
if bash "$here/tests/windows/importcheck.sh" "$work/incomplete" >/dev/null; then
    echo "windows pass: the import check missed a library that is not shipped" >&2
    exit 1
fi
cp -r "$folder" "$work/unstripped"
cp "$build/vandrel.exe" "$work/unstripped/vandrel.exe"
if bash "$here/tests/windows/importcheck.sh" "$work/unstripped" >/dev/null; then
    echo "windows pass: the import check missed a program file that carries debugging information" >&2
    exit 1
fi
rm -rf "$work/incomplete" "$work/unstripped"
symbols=$(ls "$build"/packages/vandrel-*-win64-symbols.zip)
unzip -q "$symbols" -d "$work/symbols"
node "$here/tests/packaging/checkbom.mjs" "$work"/symbols/*/vandrel-symbols.cdx.json \
    "$work"/symbols/*/ windows-symbols
rm -rf "$work/symbols"
# Unpacked over the program as a user does; Qt's patches, which both zips
# carry, are the same files.
unzip -q -o "$symbols" -d "$work/unpacked"
python3 "$here/tests/windows/symbolscheck.py" "$folder"

. "$here/scripts/lib/xvfb.sh"

# A Wine prefix of its own, made fresh: no Mono or Gecko is asked for.
make_prefix() {
    local prefix="$work/prefix-$1"
    WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init \
        >"$work/wineboot-$1.log" 2>&1
    WINEPREFIX="$prefix" wineserver -w
    echo "$prefix"
}
windows_path() { echo "Z:${1//\//\\}"; }

# 2. The suite, with Qt and the MinGW runtime found where they were built.
# A test under Wine spends most of its time waiting on Wine, not working, so
# two run at once, each in a seat of its own: a private X server and a Wine
# prefix, which winerun.sh holds for the test's whole run. The windows of two
# tests never meet, and neither does one test's Wine with the other's.
seats=2
seat_folders=()
making=()
for n in $(seq "$seats"); do
    seat="$work/seat-$n"
    mkdir -p "$seat"
    start_xvfb "$seat"
    pids+=("$xvfb_pid")
    make_prefix "suite-$n" >"$seat/prefix" &
    making+=($!)
    seat_folders+=("$seat")
done
for pid in "${making[@]}"; do
    wait "$pid" || { echo "windows pass: a Wine prefix was not made:" >&2; cat "$work"/wineboot-*.log >&2; exit 1; }
done
log "seats on displays $(cd "$work" && cat seat-*/display | tr '\n' ' ')"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
export VANDREL_WINE_SEATS="${seat_folders[*]}"
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
log "the Qt Test suite under Wine"
ctest --test-dir "$build" --output-on-failure -j "$seats"
unset WINEPATH VANDREL_WINE_SEATS

# 3. The installed road, in a prefix of its own, on the first seat's X server.
export DISPLAY=":$(cat "${seat_folders[0]}/display")" WINEPREFIX
WINEPREFIX=$(make_prefix installed)
bash "$here/tests/windows/installedroad.sh" "$setup" "$build"
