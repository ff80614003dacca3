#!/usr/bin/env bash
# The source tarball, as distributions build from it: git archive of the
# commit checked out, with no .git, carrying its commit and its time in
# cmake/archived.txt (.gitattributes has git write them).
#
# usage: tarball.sh make    writes build-tarball/vandrel-VERSION.tar.xz, the
#                           same bytes for the same commit, and prints its path
#        tarball.sh test    makes it, unpacks it into a fresh folder, builds it
#                           there with its tests, with no SOURCE_DATE_EPOCH or
#                           VANDREL_SOURCE_COMMIT set, runs the install checks
#                           (the .deb, its bill of materials) and requires the
#                           bill to name the commit the tarball was made from
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/lib/packages.sh"
out=${VANDREL_TARBALL_BUILD:-$here/build-tarball}
log() { echo "tarball: $*"; }
fail() { echo "tarball: FAIL: $*" >&2; exit 1; }

make_tarball() {
    local commit version name
    commit=$(git -C "$here" rev-parse HEAD)
    version=$(sed -n 's/^project(Vandrel VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
    name="vandrel-$version"
    mkdir -p "$out"
    # git archive stamps every entry with the commit's time and orders them
    # by path; xz on one thread writes the same bytes each time.
    git -C "$here" archive --format=tar --prefix="$name/" "$commit" | xz -9 -T1 >"$out/$name.tar.xz.partial"
    mv "$out/$name.tar.xz.partial" "$out/$name.tar.xz"
    echo "$out/$name.tar.xz"
}

case "${1:-}" in
make)
    install_missing git xz-utils
    make_tarball
    ;;
test)
    install_missing git xz-utils
    bash "$here/scripts/setup.sh" packages
    tarball=$(make_tarball)
    commit=$(git -C "$here" rev-parse HEAD)
    epoch=$(git -C "$here" log -1 --format=%ct "$commit")
    # Outside the clone, and git told to look for none above it.
    work=$(mktemp -d /tmp/vandrel-tarball.XXXXXX)
    trap 'rm -rf "$work"' EXIT
    tar -xf "$tarball" -C "$work"
    source=$(echo "$work"/vandrel-*)
    [ ! -e "$source/.git" ] || fail "the tarball holds a .git"
    [ "$(cat "$source/cmake/archived.txt")" = "$commit $epoch" ] \
        || fail "cmake/archived.txt says \"$(cat "$source/cmake/archived.txt")\", not \"$commit $epoch\""
    log "built from $(basename "$tarball"), unpacked with no git"
    # The tests' npm tools, which no tarball carries, as a clone gets them.
    bash "$source/scripts/npm-tools.sh" >/dev/null
    (cd "$source" && env -u SOURCE_DATE_EPOCH -u VANDREL_SOURCE_COMMIT GIT_CEILING_DIRECTORIES="$work" \
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null \
        && env -u SOURCE_DATE_EPOCH -u VANDREL_SOURCE_COMMIT GIT_CEILING_DIRECTORIES="$work" \
            cmake --build build >/dev/null) || fail "the tarball does not build"
    (cd "$source/build" && env -u SOURCE_DATE_EPOCH -u VANDREL_SOURCE_COMMIT \
        GIT_CEILING_DIRECTORIES="$work" ctest -L install --output-on-failure) \
        || fail "the install checks fail on the tarball's build"
    # The package itself, as the install checks made it: its bill names the
    # tarball's commit and carries its time.
    (cd "$source/build" && env -u SOURCE_DATE_EPOCH -u VANDREL_SOURCE_COMMIT cpack --config CPackConfig.cmake >/dev/null)
    deb=$(ls "$source"/build/packages/vandrel_*.deb)
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vandrel/vandrel.cdx.json >"$work/bill.json"
    node -e '
        const bill = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
        const [commit, epoch] = process.argv.slice(2);
        const named = bill.metadata.component.pedigree.commits[0].uid;
        const time = Date.parse(bill.metadata.timestamp) / 1000;
        if (named !== commit || String(time) !== epoch) {
            console.error(`the bill names ${named} at ${time}, not ${commit} at ${epoch}`);
            process.exit(1);
        }' "$work/bill.json" "$commit" "$epoch" || fail "the tarball's package names another commit"
    log "the tarball builds, its install checks pass, and its package names $commit"
    ;;
*)
    echo "usage: $0 make|test" >&2
    exit 2
    ;;
esac
