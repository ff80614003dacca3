#!/usr/bin/env bash
# Builds Vandrel and runs its ctest suite on Debian 13 (trixie), in a root made
# with debootstrap. The root is kept between runs (VANDREL_DEBIAN13_ROOT,
# /var/cache/vandrel/debian13 by default), so later runs only bring it up to
# date; a missing or half-made root is made again from nothing.
#
# The root gets proc, sys and dev (with dev/pts and dev/shm) and nothing
# else, as in a plain chroot; they are mounts made slaves, so unmounting them
# can never reach the host's own, and every one is undone on the way out, on
# failure and on a signal too.
#
# usage: debian13.sh [COMMAND...]
# With a command, runs it (through bash, in the copied clone, inside the root)
# once the packages are there, instead of building and testing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${VANDREL_DEBIAN13_ROOT:-/var/cache/vandrel/debian13}
suite=trixie
ready="$root/.vandrel-root-ready"
# Where the root keeps its copy of the clone; scripts/reproducible.sh builds
# in two others.
clone=${VANDREL_DEBIAN13_CLONE:-/work/vandrel}

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=VANDREL_DEBIAN13_ROOT,VANDREL_DEBIAN_MIRROR,VANDREL_DEBIAN13_CLONE,SOURCE_DATE_EPOCH,VANDREL_SOURCE_COMMIT "$0" "$@"
fi

log() { echo "debian13: $*"; }

# One run at a time: a run ends whatever else runs inside the root, and CI
# makes the browser's Qt in the root while the host's suite runs.
mkdir -p "$(dirname "$root")"
exec 8>"$root.lock"
if ! flock -n 8; then
    log "waiting for another run in $root"
    flock 8
fi

. "$here/scripts/lib/mirror.sh"
mirror=${VANDREL_DEBIAN_MIRROR:-$(host_mirror)}

mounted=()
mounts_below_root() { findmnt -rn -o TARGET | awk -v r="$root/" 'index($0 "/", r) == 1'; }

# Ends what is still running inside the root, then undoes the mounts, last
# made first.
leave_root() {
    local pid i
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" 2>/dev/null || umount -R -l "${mounted[i]}" || true
    done
    mounted=()
    # What else is mounted there (debootstrap's own proc and sys, when it was
    # stopped half-way), deepest first.
    local target
    while read -r target; do
        umount "$target" 2>/dev/null || umount -l "$target" || true
    done < <(mounts_below_root | sort -r)
    if [ -n "$(mounts_below_root)" ]; then
        echo "debian13: still mounted below $root:" >&2
        mounts_below_root >&2
        return 1
    fi
}
trap 'leave_root' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Entered as a plain chroot enters a build root: "/" inside is no mount of
# its own, as under pbuilder, and the tests must hold there too.
enter_root() {
    local dir
    for dir in proc sys dev; do
        mkdir -p "$root/$dir"
        mount --rbind "/$dir" "$root/$dir"
        mounted+=("$root/$dir")
        mount --make-rslave "$root/$dir"
    done
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
}

# Runs a command inside the root with a clean environment. It runs in the
# background so that a signal reaches this script's trap at once, not only
# when the command has ended.
# The root's copy of the clone has no git: the build takes the commit and its
# time, which every package carries, from here (cmake/sourcedate.cmake).
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        SOURCE_DATE_EPOCH="$source_date_epoch" VANDREL_SOURCE_COMMIT="$source_commit" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
        npm_config_cafile=/etc/ssl/certs/ca-certificates.crt "$@" &
    wait $!
}

make_root() {
    if [ -n "$(mounts_below_root)" ]; then
        echo "debian13: something is mounted below $root; not touching it" >&2
        mounts_below_root >&2
        exit 1
    fi
    log "making a $suite root in $root from $mirror"
    rm -rf --one-file-system "$root"
    mkdir -p "$root"
    debootstrap --variant=minbase --include=ca-certificates "$suite" "$root" "$mirror" &
    wait $!
    printf 'deb %s %s main\ndeb %s %s-updates main\n' "$mirror" "$suite" "$mirror" "$suite" \
        >"$root/etc/apt/sources.list"
    # The root is a cache that can always be made again: dpkg need not sync
    # every file it unpacks, and no manual-page index is kept up to date.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/vandrel-unsafe-io"
    chroot "$root" sh -c 'echo "man-db man-db/auto-update boolean false" | debconf-set-selections'
    # No daemons start inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    touch "$ready"
}

# The authorities the host trusts beyond Debian's list, for apt and npm alike.
trust_host_authorities() {
    local file
    rm -rf "$root/usr/local/share/ca-certificates"
    mkdir -p "$root/usr/local/share/ca-certificates"
    for file in /usr/local/share/ca-certificates/*.crt; do
        [ -e "$file" ] && cp "$file" "$root/usr/local/share/ca-certificates/"
    done
    for file in "${NODE_EXTRA_CA_CERTS:-}" "$(npm config get cafile 2>/dev/null || true)"; do
        case "$file" in ''|null|undefined) continue ;; esac
        # The host's whole bundle is Debian's list and the files above.
        [ "$(readlink -f "$file")" = "$(readlink -f /etc/ssl/certs/ca-certificates.crt)" ] && continue
        [ -f "$file" ] && cp "$file" "$root/usr/local/share/ca-certificates/host-$(basename "$file" .crt)-$(cksum <"$file" | cut -d' ' -f1).crt"
    done
    in_root update-ca-certificates >/dev/null
}

# The clone as it stands (tracked and untracked files, not ignored ones). Only
# files whose content changed are written, and so stamped with the time now:
# the root's build folders (the suite's, the browser's) and npm tools stay,
# and a later run rebuilds just what changed, whatever times the clone's files
# carry.
copy_clone() {
    local incoming="$root/work/incoming" file
    rm -rf "$incoming"
    mkdir -p "$incoming" "$root$clone"
    if git -C "$here" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$here" ls-files -z --cached --others --exclude-standard \
            | (cd "$here" && tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$incoming"
    else
        tar -C "$here" --exclude='./build*' --exclude=./tools/node_modules -cf - . \
            | tar -xf - -C "$incoming"
    fi
    (cd "$root$clone" && find . \( -path './build*' -o -path ./tools/node_modules \) -prune \
        -o \( -type f -o -type l \) -print) | while read -r file; do
        [ -e "$incoming/$file" ] || rm -f "$root$clone/$file"
    done
    (cd "$incoming" && find . -type f) | while read -r file; do
        cmp -s "$incoming/$file" "$root$clone/$file" && continue
        mkdir -p "$(dirname "$root$clone/$file")"
        cp "$incoming/$file" "$root$clone/$file"
    done
    rm -rf "$incoming"
}

read -r source_date_epoch source_commit \
    < <(cmake -DSOURCE_DIR="$here" -P "$here/cmake/sourcedate.cmake") \
    || { echo "debian13: the sources' commit and time are not known" >&2; exit 1; }

started=$(date +%s)
[ -f "$ready" ] || make_root
enter_root
trust_host_authorities
copy_clone
log "root ready after $(($(date +%s) - started)) s"

in_root bash -c "cd $clone && bash scripts/setup.sh packages"
log "packages ready after $(($(date +%s) - started)) s"
if [ $# -gt 0 ]; then
    in_root bash -c "cd $clone && $*"
    exit
fi
in_root bash -c "cd $clone \
    && cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null \
    && cmake --build build \
    && bash scripts/npm-tools.sh"
log "built after $(($(date +%s) - started)) s"
status=0
in_root bash -c "cd $clone && ctest --test-dir build --output-on-failure" || status=$?
log "ctest ended with $status after $(($(date +%s) - started)) s"
exit "$status"
