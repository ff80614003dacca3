#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ and runs them all: the in-process
# figures (Google Benchmark, medians of a few repetitions) and the start-up
# comparison with a minimal Qt window, each printed next to its goal; then,
# where a Windows or a browser build is there, the Windows packages' sizes
# and start-up under Wine, and the site's size and start-up in Chromium.
#
#     scripts/bench.sh [START-UP ROUNDS]
#
# Needs the test packages that `bash scripts/setup.sh test` installs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build-bench"
rounds=${1:-21}

for package in libbenchmark-dev libxcb-damage0-dev xvfb valgrind; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || { echo "$0: $package is missing; run: bash scripts/setup.sh test" >&2; exit 2; }
done

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DVANDREL_BENCHMARKS=ON >/dev/null
cmake --build "$build" --parallel 2 --target vandrel vandrel_bench minimalwindow startwatch

results=$(mktemp)
trap 'rm -f "$results"' EXIT
"$build/bench/vandrel_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$results"

# Goals in milliseconds, by benchmark name; the model figures have none and
# are there so that a slowdown shows.
awk -F, -v load="$(cut -d' ' -f1 /proc/loadavg)" '
BEGIN {
    goal["loadDialogFiles/10000"] = 30;    goal["loadDialogFiles/100000"] = 300
    goal["loadDialogFolders/10000"] = 30;  goal["loadDialogFolders/100000"] = 300
    goal["cellClickToRepaint"] = 2
    split("Save Load export Author prog", windows, " ")
    for (w in windows) { goal["firstOpening/" windows[w]] = 16; goal["laterOpening/" windows[w]] = 5 }
    toMs["ns"] = 1e-6; toMs["us"] = 1e-3; toMs["ms"] = 1; toMs["s"] = 1e3
    printf "In-process benchmarks (medians of 5 repetitions; load %s)\n", load
    printf "  %-28s %14s %14s %10s  %s\n", "benchmark", "real", "CPU", "goal", "met"
    failed = 0
}
/^"/ {
    name = $1; gsub(/"/, "", name)
    if ($9 == "true") { printf "  %-28s error: %s\n", name, $10; failed = 1; next }
    if (name !~ /_median$/) next
    sub(/_median$/, "", name); sub(/\/manual_time$/, "", name)
    unit = $5
    real = sprintf("%.3f %s", $3, unit); cpu = sprintf("%.3f %s", $4, unit)
    if (name in goal) {
        ms = $3 * toMs[unit]
        printf "  %-28s %14s %14s %7g ms  %s\n", name, real, cpu, goal[name], (ms <= goal[name] ? "yes" : "NO")
    } else {
        printf "  %-28s %14s %14s %10s\n", name, real, cpu, "-"
    }
}
END { exit failed }
' "$results"

echo
bash "$here/bench/startup.sh" "$build" "$rounds"

# The Windows downloads and, under Wine, start-up, when a Windows build is
# there (bash scripts/windows.sh package).
if ls "$here"/build-windows/packages/vandrel-*-win64-symbols.zip >/dev/null 2>&1; then
    echo
    bash "$here/bench/packagesizes.sh" "$here/build-windows"
fi
if [ -f "$here/build-windows/minimalwindow.exe" ] && command -v wine >/dev/null; then
    echo
    bash "$here/bench/winestartup.sh" "$build" "$here/build-windows" "$(( (rounds + 1) / 2 ))"
fi

# The browser figures, when a browser build is there (bash scripts/web.sh package).
if [ -f "$here/build-web/site/index.html" ]; then
    echo
    bash "$here/scripts/web.sh" bench "$(( (rounds + 1) / 2 ))"
fi
