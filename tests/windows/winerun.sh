#!/bin/sh
# winerun.sh TEST.exe [ARGUMENT...]: runs a Qt Test program built for Windows
# under Wine; ctest runs every Windows test through it. The Windows pass
# (windowspass.sh) gives it the Wine prefix and the X display it made
# (WINEPREFIX, DISPLAY) and where Qt's and MinGW's libraries are (WINEPATH).
# A console program's standard output does not reach a Unix pipe through
# Wine, so the test writes its log to a file, shown here afterwards.
set -u
: "${WINEPREFIX:?tests/windows/windowspass.sh makes the Wine prefix these tests run in}"
export WINEDEBUG="${WINEDEBUG:--all}"
log=$(mktemp "${TMPDIR:-/tmp}/winerun.XXXXXX")
trap 'rm -f "$log"' EXIT
wine "$@" -o "Z:$(printf '%s' "$log" | tr / '\\'),txt"
status=$?
cat "$log"
exit "$status"
