#!/bin/sh
# winerun.sh PROGRAM.exe [ARGUMENT...]: runs a program built for Windows under
# Wine; ctest runs every Windows test through it. The Windows pass
# (windowspass.sh) gives it the Wine prefix and the X display it made
# (WINEPREFIX, DISPLAY) and where Qt's and MinGW's libraries are (WINEPATH).
set -eu
: "${WINEPREFIX:?tests/windows/windowspass.sh makes the Wine prefix these tests run in}"
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$@"
