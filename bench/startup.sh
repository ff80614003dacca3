#!/usr/bin/env bash
# Start-up: Vandrel against a minimal Qt Widgets window, both built in the same
# build folder with the same flags, on a private Xvfb with no window manager.
# Each round starts one, then the other (A B A B), so a change in the machine's
# load falls on both alike. startwatch times each from exec to its window
# mapped and first painted and reads its peak memory (VmHWM) and the CPU time
# it has used at that moment; the CPU time shows the program's own share when
# other work slows the machine down. Times swing by several per cent between
# runs, so the start-up work is counted too, as instructions under valgrind's
# callgrind from exec until the window is mapped, painted and idle: a figure
# that hardly changes from run to run.
#
#     bench/startup.sh BUILD_FOLDER [ROUNDS]
set -euo pipefail

build=${1:?usage: $0 BUILD_FOLDER [ROUNDS]}
rounds=${2:-21}
watch="$build/bench/startwatch"
vandrel="$build/src/vandrel"
minimal="$build/bench/minimalwindow"
for program in "$watch" "$vandrel" "$minimal"; do
    [ -x "$program" ] || { echo "$0: $program is not built" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "$0: valgrind is missing" >&2; exit 2; }

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/xvfb.sh"
start_xvfb "$scratch"

# The same clean environment for both programs.
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
run_env=(env -i PATH="$PATH" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
         DISPLAY=":$(cat "$scratch/display")" QT_QPA_PLATFORM=xcb LANG=C.UTF-8)

# One measurement: "<ms> <kB> <CPU ms>" appended to the file; a failed start is retried once.
measure() {
    local program=$1 out=$2 figures
    figures=$("${run_env[@]}" "$watch" -t 30000 "$program" 2>>"$scratch/errors") \
        || figures=$("${run_env[@]}" "$watch" -t 30000 "$program" 2>>"$scratch/errors") \
        || { echo "$0: $program did not show its window:" >&2; cat "$scratch/errors" >&2; exit 1; }
    [ -n "$out" ] && echo "$figures" >>"$out"
    return 0
}

# The first start of each fills the file cache; it is not counted.
measure "$vandrel" ""
measure "$minimal" ""
for _ in $(seq "$rounds"); do
    measure "$vandrel" "$scratch/vandrel"
    measure "$minimal" "$scratch/minimal"
done

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
vt=$(cut -d' ' -f1 "$scratch/vandrel" | median)
vm=$(cut -d' ' -f2 "$scratch/vandrel" | median)
mt=$(cut -d' ' -f1 "$scratch/minimal" | median)
mm=$(cut -d' ' -f2 "$scratch/minimal" | median)
vc=$(cut -d' ' -f3 "$scratch/vandrel" | median)
mc=$(cut -d' ' -f3 "$scratch/minimal" | median)

awk -v rounds="$rounds" -v vt="$vt" -v vm="$vm" -v mt="$mt" -v mm="$mm" -v vc="$vc" -v mc="$mc" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    printf "Start-up, exec to the first window mapped and painted (medians of %d rounds, A B interleaved; load %s)\n", rounds, load
    printf "  %-26s %10s %18s %14s\n", "", "time (ms)", "peak memory (MB)", "CPU time (ms)"
    printf "  %-26s %10.1f %18.1f %14.1f\n", "Vandrel", vt, vm / 1024, vc
    printf "  %-26s %10.1f %18.1f %14.1f\n", "minimal Qt window", mt, mm / 1024, mc
    tr = vt / mt; mr = vm / mm; cr = vc / mc
    printf "  %-26s %10.4f %18.4f %14.4f\n", "ratio Vandrel / minimal", tr, mr, cr
    printf "  %-26s %10s %18s %14s\n", "goal", "<= 1.03", "<= 1.03", ""
    printf "  %-26s %10s %18s %14s\n", "met", (tr <= 1.03 ? "yes" : "NO"), (mr <= 1.03 ? "yes" : "NO"), ""
}'

# The instructions one start executes, all threads together.
instructions() {
    local program=$1 out
    out="$scratch/callgrind.$(basename "$program")"
    "${run_env[@]}" "$watch" -t 900000 -i valgrind --tool=callgrind --callgrind-out-file="$out" \
        "$program" >/dev/null 2>>"$scratch/errors" \
        || { echo "$0: $program did not come to rest under callgrind:" >&2; cat "$scratch/errors" >&2; exit 1; }
    awk '/^(summary|totals):/ { print $2; exit }' "$out"
}
vi=$(instructions "$vandrel")
mi=$(instructions "$minimal")
awk -v vi="$vi" -v mi="$mi" 'BEGIN {
    goal = 1.10; aim = 1.08
    printf "\nStart-up work, exec to the first window mapped, painted and idle (instructions, valgrind callgrind)\n"
    printf "  %-26s %16.0f\n", "Vandrel", vi
    printf "  %-26s %16.0f\n", "minimal Qt window", mi
    r = vi / mi
    printf "  %-26s %16.4f   goal <= %.2f (aim %.2f)   met %s\n", "ratio Vandrel / minimal", r, goal, aim, (r <= goal ? "yes" : "NO")
}'
