#!/usr/bin/env bash
# Runs the end-to-end tests on a machine kept busy, where a step that acts on
# a window before that window is ready fails: two CPU-bound processes of its
# own run beside the tests, which it stops on every way out. Each round runs
# `ctest -L e2e` in build/ (plain) and in build-asan/ (AddressSanitizer and
# UndefinedBehaviorSanitizer, through scripts/check-sanitizers.sh); both
# folders are configured and built first, before the load starts. It reports
# every run and fails when any run failed. Not part of CI: five rounds take
# hours on two cores.
#
#     scripts/e2e-under-load.sh [ROUNDS [FOLDER...]]
#
# ROUNDS is 5 by default; FOLDER is build or build-asan, both by default. The
# output of each run is kept in a temporary folder, named at the end.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-5}
shift || true
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(build build-asan)

case $rounds in
    '' | *[!0-9]* | 0) echo "$0: ROUNDS must be a positive number, not '$rounds'" >&2; exit 2 ;;
esac
for folder in "${folders[@]}"; do
    case $folder in
        build | build-asan) ;;
        *) echo "$0: FOLDER is build or build-asan, not '$folder'" >&2; exit 2 ;;
    esac
done

# Runs the end-to-end tests of one folder, with what ctest writes going to $2,
# in a session of their own: stopping this script stops them and all they
# started, and a signal reaches the script while they run.
running=
run_e2e() {
    case $1 in
        build) setsid --wait ctest --test-dir "$here/build" -L e2e --output-on-failure >"$2" 2>&1 & ;;
        build-asan) setsid --wait bash "$here/scripts/check-sanitizers.sh" -L e2e >"$2" 2>&1 & ;;
    esac
    running=$!
    local status=0
    wait "$running" || status=$?
    running=
    return "$status"
}

for folder in "${folders[@]}"; do
    echo "Building $folder"
    case $folder in
        build)
            cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
                -DBUILD_TESTING=ON >/dev/null
            cmake --build "$here/build" --parallel 2
            ;;
        build-asan)
            # The sanitizer script configures and builds its folder; -N only
            # lists the tests instead of running them.
            bash "$here/scripts/check-sanitizers.sh" -N -L e2e
            ;;
    esac
done

logs=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-e2e-load.XXXXXX")
load=()
stop_all() {
    if [ -n "$running" ]; then
        kill -- "-$running" 2>/dev/null || true
        wait "$running" 2>/dev/null || true
        running=
    fi
    for pid in "${load[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${load[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    load=()
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

for _ in 1 2; do
    yes >/dev/null &
    load+=("$!")
done
echo "Load: ${#load[@]} CPU-bound processes (${load[*]}) beside the tests; output in $logs"

summary=()
failed=0
for ((round = 1; round <= rounds; round++)); do
    for folder in "${folders[@]}"; do
        log="$logs/round$round-$folder.log"
        started=$SECONDS
        if run_e2e "$folder" "$log"; then
            result=passed
        else
            result="FAILED (status $?)"
            failed=$((failed + 1))
        fi
        line="round $round/$rounds, $folder: $result in $((SECONDS - started)) s"
        summary+=("$line")
        echo "$line"
        grep -E '^ *[0-9]+/[0-9]+ Test +#' "$log" | sed 's/^/    /' || true
        if [ "$result" != passed ]; then
            sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/    /'
        fi
    done
done

stop_all
echo
echo "Under load, ${#summary[@]} runs:"
printf '  %s\n' "${summary[@]}"
echo "Output of every run: $logs"
if [ "$failed" -gt 0 ]; then
    echo "$failed of ${#summary[@]} runs failed" >&2
    exit 1
fi
