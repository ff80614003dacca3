#!/usr/bin/env bash
# Runs CI as a new machine would, on a machine that has the caches: a fresh
# clone of this checkout's HEAD runs .ci/run with every cache pointed at a
# fresh folder (the Debian 13 root, and so the Qt for WebAssembly inside it,
# the Qt for MinGW, npm's), so the root is made and both Qts are built from
# nothing. The caches CI uses are not touched. Debian's packages that the
# host already has stay installed: their install is the one step not timed
# from nothing.
#
# Prints .ci/run's own step times and the whole run's; the fresh folders are
# removed at the end unless VANDREL_KEEP_FRESH=1.
#
# usage: ci-from-nothing.sh [FOLDER]   (the fresh folders go below FOLDER,
#                                       /var/tmp by default)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fresh=$(mktemp -d "${1:-/var/tmp}/vandrel-from-nothing.XXXXXX")
keep=${VANDREL_KEEP_FRESH:-0}

cleanup() {
    # The root has its own way out (its mounts are undone by debian13.sh);
    # anything still mounted below it keeps it here rather than be removed.
    if [ "$keep" != 1 ]; then
        if findmnt -rn -o TARGET | grep -q "^$fresh/"; then
            echo "ci-from-nothing: something is still mounted below $fresh; kept" >&2
        else
            rm -rf --one-file-system "$fresh"
        fi
    fi
}
trap cleanup EXIT

git clone -q "$here" "$fresh/clone"
echo "ci-from-nothing: $(git -C "$fresh/clone" log --oneline -1) in $fresh"
started=$SECONDS
status=0
(
    cd "$fresh/clone"
    export VANDREL_DEBIAN13_ROOT="$fresh/debian13"
    export VANDREL_QT_MINGW_CACHE="$fresh/qt-mingw"
    export npm_config_cache="$fresh/npm"
    CI=true bash .ci/run </dev/null
) 2>&1 | tee "$fresh/log" || status=$?
echo "ci-from-nothing: .ci/run ended with $status after $((SECONDS - started)) s"
[ "$keep" = 1 ] && echo "ci-from-nothing: kept $fresh (its log: $fresh/log)"
exit "$status"
