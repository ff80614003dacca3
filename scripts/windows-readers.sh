#!/usr/bin/env bash
# Vandrel for Windows as a screen reader finds it: through UI Automation, under
# Debian 13's Wine (10), inside the Debian 13 root that scripts/debian13.sh
# keeps, on a private Xvfb server, in a Wine prefix made fresh for the run.
# The UI Automation client (tests/windows/uiaclient.cpp) is cross-built here
# with the host's MinGW and handed to the root with the zip that
# "scripts/windows.sh package" makes.
#
# Under Wine 10.0 a reader can find the windows and walk their trees, each
# element with its name and control type, and the editor window must read as
# a reader expects (uiaclient's "names"). It can neither read a state or a
# value nor press anything: every call for that fails (Wine answers E_NOTIMPL,
# or has the function only as a stub), so the road of a screen-reader user
# (toggle the cells, Update, read the Binary Box, fill and answer the
# dialogs) cannot be walked under Wine, and this is not part of CI. "probe"
# makes each of those calls, on Wine's own notepad and on Vandrel, and prints
# its result beside Wine's own word on it; it fails while one of them fails.
#
# usage: windows-readers.sh probe     the above
#        windows-readers.sh packages  only installs what the host needs
#        windows-readers.sh inroot    run inside the root by "probe"
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VANDREL_WINDOWS_BUILD:-$here/build-windows}
mode=${1:-}
root=${VANDREL_DEBIAN13_ROOT:-/var/cache/vandrel/debian13}
clone=/work/vandrel
# A build folder below the root's copy of the clone, which the copy leaves
# alone.
handoff=build-readers

. "$here/scripts/lib/packages.sh"

host_packages=(g++-mingw-w64-x86-64-posix debootstrap debian-archive-keyring)
# Installed into the root, where they stay between runs.
root_packages=(wine wine64 xvfb unzip)

log() { echo "windows readers: $*"; }

# The client, static, so it runs in any prefix with nothing beside it.
build_client() {
    mkdir -p "$build/readers"
    x86_64-w64-mingw32-g++-posix -std=c++17 -Wall -Wextra -Werror -O2 -municode -static \
        -o "$build/readers/uiaclient.exe" "$here/tests/windows/uiaclient.cpp" -lole32 -loleaut32 -luuid
}

# In the root: Xvfb and a fresh Wine prefix (about 800 MB), all of it ended
# and removed on the way out, with the folder of the wineserver's socket.
start_seat() {
    work=$(mktemp -d /tmp/vandrel-readers.XXXXXX)
    . "$clone/scripts/lib/xvfb.sh"
    start_xvfb "$work"
    # A program that crashes ends, instead of waiting on Wine's debugger.
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
    servers_before=$(ls -d /tmp/wine-* 2>/dev/null || true)
    trap leave_seat EXIT
    wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
    wineserver -w
}

leave_seat() {
    local folder
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    for folder in /tmp/wine-*; do
        [ -d "$folder" ] && ! grep -qxF "$folder" <<<"$servers_before" && rm -rf "$folder"
    done
    rm -rf "$work"
}

# In the root: the client's probe of the window TITLE, its report, and Wine's
# own word on the calls it does not implement, each once, with its count.
probe() {
    local name=$1 status=0
    shift
    WINEDEBUG=-all,fixme+uiautomation,err+uiautomation wine "$client" "Z:$work/$name.txt" probe "$@" \
        >"$work/$name.log" 2>&1 || status=$?
    cat "$work/$name.txt" 2>/dev/null || true
    grep -v '^it looks like wine32\|^multiarch\|^execute\|^apt-get install wine32' "$work/$name.log" \
        | sed 's/^[0-9a-f]*:fixme/fixme/; s/^[0-9a-f]*:err/err/; s/0000[0-9A-F]*/ADDRESS/g' \
        | sort | uniq -c | sort -rn | sed 's/^/wine: /'
    log "the client ended with $status on $name"
    [ "$status" -eq 0 ]
}

case "$mode" in
probe)
    install_missing "${host_packages[@]}"
    bash "$here/scripts/windows.sh" package >/dev/null
    build_client
    rm -rf "${root:?}$clone/$handoff"
    mkdir -p "$root$clone/$handoff"
    cp "$build/readers/uiaclient.exe" "$build"/packages/vandrel-*-win64.zip "$root$clone/$handoff/"
    bash "$here/scripts/debian13.sh" "bash scripts/windows-readers.sh inroot"
    ;;
inroot)
    install_missing "${root_packages[@]}"
    log "$(wine --version 2>/dev/null)"
    start_seat
    client="$clone/$handoff/uiaclient.exe"
    blocked=0
    wine notepad >"$work/notepad-program.log" 2>&1 &
    probe notepad "Untitled - Notepad" || blocked=1
    unzip -q "$clone/$handoff"/vandrel-*-win64.zip -d "$work/unpacked"
    wine "$(ls "$work"/unpacked/*/vandrel.exe)" >"$work/vandrel-program.log" 2>&1 &
    status=0
    wine "$client" "Z:$work/names.txt" names Vandrel >"$work/names.log" 2>&1 || status=$?
    cat "$work/names.txt" 2>/dev/null || cat "$work/names.log"
    [ "$status" -eq 0 ] || { log "the editor window does not read as a screen reader expects (above)"; exit 1; }
    # A dialog's list entries (SelectionItem) are out of reach: a dialog
    # opens only through an Invoke.
    probe vandrel Vandrel "Row 1, column 1=Toggle" "Binary Box=Value" "Update Binary Box=Invoke" || blocked=1
    if [ "$blocked" -ne 0 ]; then
        log "blocked: $(wine --version 2>/dev/null)'s UI Automation lacks calls that a screen reader needs (above)"
        exit 1
    fi
    ;;
packages)
    install_missing "${host_packages[@]}"
    ;;
*)
    echo "usage: $0 probe|packages" >&2
    exit 2
    ;;
esac
