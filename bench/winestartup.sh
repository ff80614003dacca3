#!/usr/bin/env bash
# Start-up under Wine: the Windows vandrel.exe against a minimal Qt window
# built by the same cross toolchain, from the unpacked zip of a Windows build,
# on a private Xvfb in a Wine prefix of the script's own. The prefix's
# wineserver is kept running, so each start pays for the program alone, as
# on Windows; runs are interleaved (A B A B) and medians compared. A figure,
# not a gate: Wine's own start-up weighs on both alike.
#
#     bench/winestartup.sh LINUX_BENCH_BUILD WINDOWS_BUILD [ROUNDS]
set -euo pipefail

watch="${1:?usage: $0 LINUX_BENCH_BUILD WINDOWS_BUILD [ROUNDS]}/bench/startwatch"
windows=${2:?usage: $0 LINUX_BENCH_BUILD WINDOWS_BUILD [ROUNDS]}
rounds=${3:-11}
zip=$(ls "$windows"/packages/vandrel-*-win64.zip 2>/dev/null | head -n 1)
minimal="$windows/minimalwindow.exe"
[ -x "$watch" ] && [ -n "$zip" ] && [ -f "$minimal" ] \
    || { echo "$0: needs startwatch, the Windows zip and minimalwindow.exe" >&2; exit 2; }

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/xvfb.sh"
start_xvfb "$scratch"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all

unzip -q "$zip" -d "$scratch/app"
app=$(ls -d "$scratch"/app/*/)
# The baseline beside the same libraries, so both load the same DLLs.
cp "$minimal" "$app"
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1
wineserver -w
wineserver -p

measure() {
    local exe=$1 out=$2 figures
    figures=$("$watch" -t 60000 wine "$app/$exe" 2>>"$scratch/errors") \
        || { echo "$0: $exe did not show its window:" >&2; cat "$scratch/errors" >&2; exit 1; }
    # The Windows process runs apart from the wine that started it.
    pkill -f "$exe" 2>/dev/null || true
    while pgrep -f "$exe" >/dev/null; do sleep 0.05; done
    [ -n "$out" ] && echo "$figures" | cut -d' ' -f1 >>"$out"
    return 0
}
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

measure vandrel.exe ""
measure minimalwindow.exe ""
for _ in $(seq "$rounds"); do
    measure vandrel.exe "$scratch/vandrel"
    measure minimalwindow.exe "$scratch/minimal"
done
awk -v rounds="$rounds" -v vt="$(median <"$scratch/vandrel")" -v mt="$(median <"$scratch/minimal")" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    printf "Start-up under Wine, exec to the first window mapped and painted (medians of %d rounds, A B interleaved; load %s)\n", rounds, load
    printf "  %-26s %10.1f ms\n", "vandrel.exe", vt
    printf "  %-26s %10.1f ms\n", "minimal Qt window", mt
    r = vt / mt
    printf "  %-26s %10.4f   aim <= 1.15   %s\n", "ratio", r, (r <= 1.15 ? "met" : "not met")
}'
