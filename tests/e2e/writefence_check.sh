#!/bin/sh
# writefence_check.sh FENCE: behind the write fence a program writes its own
# folder, and no other place a save could reach ("/", the temporary
# folders, /dev/shm, a folder beside its own) takes a file. Exits 77 (a
# skip) where neither root nor user namespaces can make a fence.
set -u
fence=$1
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
mkdir "$base/own" "$base/beside"
# The fence's mounts live and end in its own namespace: this one's mount
# table is the same after each run.
mounts_before=$(cat /proc/self/mountinfo)
mounts_changed() {
    [ "$(cat /proc/self/mountinfo)" != "$mounts_before" ] && echo "the mounts outside the fence changed"
}

if ! why=$(sh "$fence" "$base/own" true 2>&1); then
    [ "$(id -u)" != 0 ] && { echo "skipped, no fence here: $why"; exit 77; }
    echo "FAIL: no fence as root: $why"
    exit 1
fi
after_first=$(mounts_changed)

report=$(sh "$fence" "$base/own" sh -c '
    touch "$1/own/inside" || echo "its own folder refused a file"
    for place in / /tmp /var/tmp /dev/shm "${TMPDIR:-/tmp}" "$1" "$1/beside"; do
        [ -d "$place" ] || continue
        probe="$place/writefence-probe-$$"
        if touch "$probe" 2>/dev/null; then
            echo "wrote $probe"
            rm -f "$probe"
        fi
    done' sh "$base" 2>&1)
report="$report
$after_first
$(mounts_changed)"
[ -f "$base/own/inside" ] || report="$report
the file written inside is not there outside the fence"
report=$(printf '%s\n' "$report" | sed '/^$/d')
if [ -n "$report" ]; then
    echo "FAIL: $report"
    exit 1
fi
echo "the fence holds: own folder written, / /tmp /var/tmp /dev/shm and a folder beside refused"
