#!/bin/sh
# winerun.sh TEST.exe [ARGUMENT...]: runs a Qt Test program built for Windows
# under Wine; ctest runs every Windows test through it. The Windows pass
# (windowspass.sh) gives it where Qt's and MinGW's libraries are (WINEPATH)
# and either its seats (VANDREL_WINE_SEATS: folders, each with an X display
# number and a Wine prefix), of which the test takes a free one for its whole
# run, or one Wine prefix and X display (WINEPREFIX, DISPLAY).
# A console program's standard output does not reach a Unix pipe through
# Wine, so the test writes its log to a file, shown here afterwards.
set -u
if [ -n "${VANDREL_WINE_SEATS:-}" ]; then
    # ctest runs no more tests at once than there are seats, so one is free
    # or soon will be: the first that is taken waits for its test to end.
    taken=
    for seat in $VANDREL_WINE_SEATS; do
        exec 8>"$seat/taken"
        if flock -n 8; then taken=$seat; break; fi
    done
    if [ -z "$taken" ]; then
        taken=${VANDREL_WINE_SEATS%% *}
        exec 8>"$taken/taken"
        flock 8
    fi
    DISPLAY=":$(cat "$taken/display")"
    WINEPREFIX=$(cat "$taken/prefix")
    export DISPLAY WINEPREFIX
fi
: "${WINEPREFIX:?tests/windows/windowspass.sh makes the Wine prefix these tests run in}"
export WINEDEBUG="${WINEDEBUG:--all}"
log=$(mktemp "${TMPDIR:-/tmp}/winerun.XXXXXX")
messages=$(mktemp "${TMPDIR:-/tmp}/winerun.XXXXXX")
trap 'rm -f "$log" "$messages"' EXIT
# Wine's own processes outlive the test: the wineserver that the test's wine
# started stays while any program runs in the prefix, so for as long as the
# next tests on this seat follow one another. They must inherit neither the
# seat's lock nor ctest's output, or ctest waits on its pipe for as long as
# they live and times the test out after it passed. Wine's own messages go
# to a file instead, shown with the log.
wine "$@" -o "Z:$(printf '%s' "$log" | tr / '\\'),txt" </dev/null >"$messages" 2>&1 8>&-
status=$?
cat "$messages" "$log"
exit "$status"
