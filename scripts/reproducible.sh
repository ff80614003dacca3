#!/usr/bin/env bash
# Builds each download twice from the commit checked out and requires the same
# bytes: two clones of it in two folders of different depth and length, built
# minutes apart, the first with SOURCE_DATE_EPOCH unset (the build takes the
# commit's time), umask 022, the C.UTF-8 locale and UTC, the second with
# SOURCE_DATE_EPOCH set to the commit's time, umask 002, fr_FR.UTF-8 and
# Pacific/Auckland. Every file of each package folder (the packages and their
# SHA256SUMS) must match; on a difference diffoscope says what differs, and the
# run fails. The cross builds take the cached Qts (scripts/windows-qt.sh,
# scripts/web-qt.sh), whose own files are compared as they ship.
#
# With --first-here the first build of each is the one this clone has made
# already, as its passes leave it (build/, build-windows/, build-web/, under
# the conditions they ran in): CI compares its own builds, tests and all, with
# one made anew, which proves the same at half the cost.
#
# usage: reproducible.sh [--first-here] [deb] [windows] [web]
#                                        (all three when none is named)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/lib/packages.sh"
log() { echo "reproducible: $*"; }

first_here=0
if [ "${1:-}" = --first-here ]; then
    first_here=1
    shift
fi
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(deb windows web)
for kind in "${kinds[@]}"; do
    case "$kind" in
    deb|windows|web) ;;
    *) echo "usage: $0 [--first-here] [deb] [windows] [web]" >&2; exit 2 ;;
    esac
done

install_missing git cmake locales diffoscope-minimal tzdata
# The commit and its time as every build reads them (cmake/sourcedate.cmake),
# taken from the clone: what the caller's environment says is for builds.
read -r epoch commit < <(env -u SOURCE_DATE_EPOCH -u VANDREL_SOURCE_COMMIT \
    cmake -DSOURCE_DIR="$here" -P "$here/cmake/sourcedate.cmake")
[[ "$commit" =~ ^[0-9a-f]{40}$ ]] || { echo "reproducible: $here is no clone of a commit" >&2; exit 1; }
[ -z "$(git -C "$here" status --porcelain --untracked-files=no)" ] \
    || log "the clone has uncommitted changes: what is compared is the commit $commit"

work=$(mktemp -d /tmp/vandrel-reproducible.XXXXXX)
root=${VANDREL_DEBIAN13_ROOT:-/var/cache/vandrel/debian13}
trap 'rm -rf "$work" "$root"/work/reproducible-first "$root"/work/reproducible-second' EXIT
# The second build's locale, made in a folder of its own: the system's
# locales stay as they are.
mkdir -p "$work/locale"
localedef -i fr_FR -f UTF-8 "$work/locale/fr_FR.UTF-8"

first="$work/a/vandrel"
second="$work/b/a-second-and-much-longer-folder/for-the-other-build/vandrel"

# build WHICH KIND: builds KIND in clone WHICH (first, second) under that
# build's conditions; prints the package folder.
build() {
    local which=$1 kind=$2 clone
    clone=${!which}
    [ -d "$clone" ] || git clone -q --no-hardlinks "$here" "$clone"
    git -C "$clone" checkout -q "$commit"
    local conditions=(env -u SOURCE_DATE_EPOCH LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC)
    local mask=022
    if [ "$which" = second ]; then
        conditions=(env SOURCE_DATE_EPOCH="$epoch" LOCPATH="$work/locale" LANG=fr_FR.UTF-8
                    LC_ALL=fr_FR.UTF-8 TZ=Pacific/Auckland)
        mask=002
    fi
    (
        umask "$mask"
        cd "$clone"
        case "$kind" in
        deb)
            "${conditions[@]}" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
                -DBUILD_TESTING=OFF >/dev/null
            "${conditions[@]}" cmake --build build >/dev/null
            (cd build && "${conditions[@]}" cpack --config CPackConfig.cmake >/dev/null)
            ;;
        windows)
            "${conditions[@]}" bash scripts/windows.sh package >/dev/null
            ;;
        web)
            # The root builds the site in a copy of this clone; a folder of
            # the clone's own name in the root keeps the two apart.
            "${conditions[@]}" VANDREL_DEBIAN13_CLONE="/work/reproducible-$which/$(basename "$(dirname "$clone")")/vandrel" \
                bash scripts/web.sh package >/dev/null
            ;;
        esac
    ) >"$work/$which-$kind.log" 2>&1 || { cat "$work/$which-$kind.log" >&2; log "the $which $kind build failed"; exit 1; }
    case "$kind" in
    deb) echo "$clone/build/packages" ;;
    windows) echo "$clone/build-windows/packages" ;;
    web) echo "$clone/build-web/packages" ;;
    esac
}

# here KIND: this clone's own packages of KIND, as its build left them.
here_built() {
    local kind=$1
    case "$kind" in
    deb)
        [ -f "$here/build/CPackConfig.cmake" ] || { log "no build/ here to compare"; exit 1; }
        (cd "$here/build" && cpack --config CPackConfig.cmake -B "$work/here-deb" >/dev/null) \
            || { log "cpack failed in build/"; exit 1; }
        rm -rf "$work/here-deb/_CPack_Packages"
        echo "$work/here-deb"
        ;;
    windows) echo "$here/build-windows/packages" ;;
    web) echo "$here/build-web/packages" ;;
    esac
}

status=0
for kind in "${kinds[@]}"; do
    started=$SECONDS
    if [ "$first_here" = 1 ]; then
        a=$(here_built "$kind")
        [ -f "$a/SHA256SUMS" ] || { log "$kind: nothing built here to compare in $a"; exit 1; }
    else
        a=$(build first "$kind")
    fi
    b=$(build second "$kind")
    files_a=$(cd "$a" && find . -maxdepth 1 -type f | sort)
    files_b=$(cd "$b" && find . -maxdepth 1 -type f | sort)
    if [ "$files_a" != "$files_b" ]; then
        log "$kind: the two builds made different files:"
        diff <(echo "$files_a") <(echo "$files_b") || true
        status=1
        continue
    fi
    same=1
    while read -r file; do
        if ! cmp -s "$a/$file" "$b/$file"; then
            same=0
            log "$kind: ${file#./} differs between the two builds; diffoscope says:"
            # Its first lines name what differs; a binary's hex dump can run on
            # for a million more.
            { diffoscope --no-progress --text - "$a/$file" "$b/$file" || true; } | head -n 400
        fi
    done <<<"$files_a"
    if [ "$same" = 1 ]; then
        log "$kind: the same bytes twice ($(echo "$files_a" | wc -l) files) in $((SECONDS - started)) s:"
        sed 's/^/    /' "$a/SHA256SUMS"
    else
        status=1
    fi
done
exit "$status"
