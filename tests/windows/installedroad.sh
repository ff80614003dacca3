#!/usr/bin/env bash
# installedroad.sh SETUP BUILD: in the fresh Wine prefix WINEPREFIX, on the X
# display DISPLAY, runs the setup program silently, checks what it installed,
# drives the installed vandrel.exe as a person would, then runs the
# uninstaller silently and checks that nothing of Vandrel is left. Between
# the two, a screen reader's road through UI Automation (tests/wine/reader.cpp).
set -euo pipefail
setup=$1
build=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=-all
log() { echo "installed road: $*"; }
fail() { echo "installed road: FAIL: $*" >&2; exit 1; }

installed="$WINEPREFIX/drive_c/Program Files/Vandrel"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_keys=('HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vandrel'
                'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Vandrel')
listed() {
    local key
    for key in "${uninstall_keys[@]}"; do
        wine reg query "$key" >/dev/null 2>&1 && return 0
    done
    return 1
}
shortcuts() { find "$menu" -iname '*.lnk' 2>/dev/null | grep -i vandrel || true; }

log "installing with $(basename "$setup") /S"
wine "$setup" /S
wineserver -w
for file in vandrel.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
            styles/qwindowsvistastyle.dll libstdc++-6.dll LICENSE.txt Qt-LICENSE-LGPL-3.0.txt \
            Qt-SOURCE.txt vandrel.cdx.json Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the setup program installed no $file in Program Files\\Vandrel"
done
# The bill of materials names every file installed, as the setup program
# carries it; the uninstaller, which the setup program writes, is no file of it.
bill_check="$(dirname "$installed")/vandrel-bill-check"
rm -rf "$bill_check"
cp -r "$installed" "$bill_check"
rm "$bill_check/Uninstall.exe"
node "$here/tests/packaging/checkbom.mjs" "$bill_check/vandrel.cdx.json" "$bill_check" windows \
    || fail "the installed program's bill of materials does not hold"
rm -rf "$bill_check"
shortcuts | grep -q '/Vandrel\.lnk$' || fail "no Start menu shortcut named Vandrel: $(shortcuts)"
listed || fail "Vandrel is not in the system's programs list"
log "installed into Program Files\\Vandrel, with a Start menu shortcut and a programs-list entry"

log "driving the installed program"
VANDREL_WINE_PROGRAM="$installed/vandrel.exe" VANDREL_WINE_CLIPREAD="$build/clipread.exe" \
    VANDREL_WINE_FOREGROUND="$build/foreground.exe" \
    "$build/host/tests/wine/vandrel_wine_road"

# The same program as a screen reader finds it: the tests' UI Automation core
# in the place of Wine's, for this road only, then Wine's put back.
log "reading the installed program through its UI Automation providers"
# Whatever the road finds, Wine's core goes back and the uninstaller is
# still checked; a failed road fails the whole once that is done.
core="$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll"
cp "$core" "$core.wine"
cp "$build/uiautomationcore.dll" "$core"
reader_failed=
VANDREL_WINE_PROGRAM="$installed/vandrel.exe" VANDREL_WINE_CLIPREAD="$build/clipread.exe" \
    VANDREL_WINE_FOREGROUND="$build/foreground.exe" VANDREL_WINE_UIAWAKE="$build/uiawake.exe" \
    "$build/host/tests/wine/vandrel_wine_reader" || reader_failed=1
# A road that failed may leave the program up, holding its files.
[ -z "$reader_failed" ] || wineserver -k || true
wineserver -w
mv "$core.wine" "$core"

log "uninstalling with Uninstall.exe /S"
wine "$installed/Uninstall.exe" /S
wineserver -w
# The uninstaller hands its work to a copy of itself and returns at once.
for _ in $(seq 600); do
    [ -e "$installed" ] || break
    sleep 0.1
done
wineserver -w
[ ! -e "$installed" ] || fail "left behind in Program Files\\Vandrel: $(cd "$installed" && find . | head)"
[ -z "$(shortcuts)" ] || fail "Start menu entries left behind: $(shortcuts)"
! listed || fail "still in the system's programs list"
log "uninstalled: nothing of Vandrel is left"
[ -z "$reader_failed" ] || fail "the screen reader's road through UI Automation failed (above)"
