#!/usr/bin/env bash
# Checks Vandrel as a user gets it: installed into a temporary root, packed as
# a .deb, started on an X server of its own. Everything is written into a
# temporary folder that is removed at the end.
#
# usage: installcheck.sh files|validate|starts|deb|bom|lintian|hidpi BUILD_DIR APP_ID "ICON_SIZES" [GRIDPIXELS]
set -euo pipefail

mode=$1 build=$2 id=$3 sizes=$4 gridpixels=${5:-}
srcdir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The files a user's system gets, relative to the root.
expected_files() {
    echo usr/bin/vandrel
    echo "usr/share/applications/$id.desktop"
    local size
    for size in $sizes; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
    echo "usr/share/metainfo/$id.metainfo.xml"
    echo usr/share/doc/vandrel/copyright
    echo usr/share/doc/vandrel/changelog.gz
    echo usr/share/man/man1/vandrel.1.gz
    # Only where the build's AppStream warns of the missing homepage.
    [ "${VANDREL_LINTIAN_OVERRIDES:-OFF}" = ON ] && echo usr/share/lintian/overrides/vandrel
    return 0
}

# appstreamcli's validate or validate-tree, strict: every error, warning and
# info fails, but for the missing homepage that AppStream 1.0 warns of (the
# project has none to name). Pedantic notes are shown for reading.
appstream_validate() {
    local command=$1 target=$2 status=0 reported
    appstreamcli "$command" --no-net --strict "$target" >"$work/appstream.log" 2>&1 || status=$?
    cat "$work/appstream.log"
    reported=$(grep -E '^ *[EWI]: ' "$work/appstream.log" | grep -Ev ' url-homepage-missing( |$)' \
               || true)
    [ -z "$reported" ] || fail "appstreamcli $command reports: $reported"
    [ "$status" -eq 0 ] || grep -Eq '^ *W: .* url-homepage-missing( |$)' "$work/appstream.log" \
        || fail "appstreamcli $command ended with status $status"
}

# Whether the comma-separated DEPENDS name PACKAGE, or a package installed
# here that provides it: Debian 13's libqt6core6t64 provides libqt6core6.
depends_on() {
    local package=$1 depends=$2 entry name
    while read -r entry; do
        name=${entry%% *}
        [ "$name" = "$package" ] && return 0
        dpkg-query -W -f='${Provides}' "$name" 2>/dev/null | tr ',' '\n' \
            | grep -Eq "^ *$package( |\$)" && return 0
    done < <(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//')
    return 1
}

install_tree() {
    DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" \
        || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
}

# Packs the build into a .deb with cpack; sets deb to its path.
build_deb() {
    cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 \
        || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    local debs=("$work"/packages/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
    deb=${debs[0]}
}

# Starts Xvfb on a free display of its choosing; sets DISPLAY.
start_x() {
    local geometry=$1 fifo="$work/display"
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$fifo" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$fifo" ] && break
        sleep 0.1
    done
    [ -s "$fifo" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    export DISPLAY=":$(head -n1 "$fifo")"
}

# Starts the installed binary with a fresh home and waits for its window;
# sets window to the window's id.
start_vandrel() {
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" "$work/root/usr/bin/vandrel" \
        >"$work/vandrel.log" 2>&1 &
    pids+=($!)
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vandrel$' | head -n1) \
        || { cat "$work/vandrel.log" >&2; fail "no window named Vandrel appeared"; }
    kill -0 "${pids[-1]}" 2>/dev/null || fail "vandrel ended after showing its window"
}

case "$mode" in
files)
    install_tree
    actual=$(cd "$work/root" && find . -type f -printf '%P\n' | sort)
    expected=$(expected_files | sort)
    [ "$actual" = "$expected" ] \
        || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$actual"))"
    [ -x "$work/root/usr/bin/vandrel" ] || fail "usr/bin/vandrel is not executable"
    file -b "$work/root/usr/bin/vandrel" | grep -q '^ELF .* executable' \
        || fail "usr/bin/vandrel is not an ELF executable: $(file -b "$work/root/usr/bin/vandrel")"
    for size in $sizes; do
        icon="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
        file -b "$icon" | grep -q "^PNG image data, $size x $size," \
            || fail "icon ${size}x${size} is $(file -b "$icon")"
    done
    # Compressed without the file's name and time (which file would show
    # first), so every build gives the same bytes.
    for path in usr/share/doc/vandrel/changelog.gz usr/share/man/man1/vandrel.1.gz; do
        kind=$(file -b "$work/root/$path")
        [[ $kind == "gzip compressed data, max compression, from Unix"* ]] \
            || fail "$path is not compressed by gzip -9n: $kind"
    done
    # The copyright file carries the holder and the licence text of LICENSE.
    licence=$srcdir/LICENSE copyright=$work/root/usr/share/doc/vandrel/copyright
    holder=$(sed -n 's/^Copyright (c) //p' "$licence")
    grep -qx "Copyright: $holder" "$copyright" \
        || fail "the copyright file does not name '$holder'"
    # Its last paragraph is the licence: a "License:" line, then the text
    # indented by a space, with "." for an empty line.
    text=$(awk -v RS= '{ last = $0 } END { print last }' "$copyright" \
           | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//')
    # In LICENSE, the text follows the copyright line and an empty line.
    expected=$(sed '1,/^Copyright (c) /d' "$licence" | sed '1{/^$/d}')
    [ "$text" = "$expected" ] || fail "the licence text in the copyright file differs from LICENSE:
$(diff <(echo "$expected") <(echo "$text"))"
    ;;
validate)
    install_tree
    desktop="$work/root/usr/share/applications/$id.desktop"
    metainfo="$work/root/usr/share/metainfo/$id.metainfo.xml"
    desktop-file-validate "$desktop" || fail "desktop-file-validate refused $id.desktop"
    # No network here.
    appstream_validate validate "$metainfo"
    # The installed tree as a whole: the metainfo's desktop entry is there.
    appstream_validate validate-tree "$work/root"
    grep -qx 'Name=Vandrel' "$desktop" || fail "the desktop entry is not named Vandrel"
    grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
    grep -qx 'Exec=vandrel' "$desktop" || fail "the desktop entry does not start vandrel"
    grep -qx 'Categories=.*Development;.*' "$desktop" || fail "no Development category"
    grep -qx 'Categories=.*Graphics;.*' "$desktop" || fail "no Graphics category"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
        || fail "the metainfo does not launch $id.desktop"
    grep -q '<binary>vandrel</binary>' "$metainfo" || fail "the metainfo does not provide vandrel"
    ;;
starts)
    install_tree
    start_x 1024x768x24
    start_vandrel
    # A desktop ties the running window to the entry, and so to its icon, by
    # the window's class.
    class=$(xprop -id "$window" WM_CLASS)
    wmclass=$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/$id.desktop")
    [ -n "$wmclass" ] && [[ $class == *"\"$wmclass\""* ]] \
        || fail "the window's $class does not match StartupWMClass=$wmclass"
    ;;
deb)
    build_deb
    info=$(dpkg-deb --info "$deb")
    echo "$info"
    for field in 'Package: vandrel' 'Section: devel' \
                 'Maintainer: The Vandrel developers <vandrel@users.noreply.example>' \
                 "Architecture: $(dpkg --print-architecture)"; do
        grep -qx " $field" <<<"$info" || fail "the package has no '$field'"
    done
    depends=$(sed -n 's/^ Depends: //p' <<<"$info")
    for package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
        depends_on "$package" "$depends" || fail "the package does not depend on $package"
    done
    # The change log's newest entry is this version.
    dpkg-deb -x "$deb" "$work/unpacked"
    zcat "$work/unpacked/usr/share/doc/vandrel/changelog.gz" >"$work/changelog"
    logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    version=$(dpkg-deb --field "$deb" Version)
    [ "$logged" = "$version" ] \
        || fail "the change log's newest entry is $logged, the package's version $version"
    contents=$(dpkg-deb --contents "$deb")
    echo "$contents"
    while read -r path; do
        grep -Eq " \./$path\$" <<<"$contents" || fail "the package does not hold $path"
    done < <(expected_files)
    grep -Eq '^-rwxr-xr-x .* \./usr/bin/vandrel$' <<<"$contents" \
        || fail "usr/bin/vandrel is not executable in the package"
    ;;
bom)
    # The checksums beside the package check it, and the bill of materials in
    # it names every file it holds, with its SHA-256, and the packages it
    # depends on.
    build_deb
    (cd "$work/packages" && sha256sum --strict -c SHA256SUMS) \
        || fail "SHA256SUMS beside the package does not check it"
    [ "$(wc -l <"$work/packages/SHA256SUMS")" -eq 1 ] || fail "SHA256SUMS names more than the package"
    dpkg-deb -x "$deb" "$work/unpacked"
    node "$srcdir/tests/packaging/checkbom.mjs" "$work/unpacked/usr/share/doc/vandrel/vandrel.cdx.json" \
        "$work/unpacked" deb || fail "the package's bill of materials does not hold"
    ;;
lintian)
    build_deb
    # Debian's own checks, every one of them: no user configuration and no
    # LINTIAN_* variables can quieten a tag; only the package's own overrides
    # do, each with its reason, and they are shown ("O:"). Errors and warnings
    # fail; the informational and pedantic tags are shown for reading.
    if [ "${VANDREL_LINTIAN_OVERRIDES:-OFF}" = ON ]; then
        dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/lintian/overrides/vandrel \
            >"$work/overrides" || fail "the package ships no lintian overrides file"
        awk '/^[^#]/ && previous !~ /^# ./ { bad = 1 } { previous = $0 } END { exit bad }' \
            "$work/overrides" || fail "a lintian override has no reason above it"
    fi
    status=0
    lintian --no-cfg --ignore-lintian-env --show-overrides --profile debian \
            --display-info --pedantic --tag-display-limit 0 --fail-on error,warning \
            "$deb" >"$work/lintian.log" 2>&1 \
        || status=$?
    cat "$work/lintian.log"
    [ "$status" -eq 0 ] || fail "lintian ended with status $status"
    ! grep -E '^[EW]: ' "$work/lintian.log" >/dev/null \
        || fail "lintian reports errors or warnings: $(grep -E '^[EW]: ' "$work/lintian.log")"
    ;;
hidpi)
    install_tree
    # Twice the editor's design size fits with room to spare.
    start_x 1280x1152x24
    export QT_SCALE_FACTOR=2
    start_vandrel
    # The client area's design origin (106,125), in physical pixels.
    client_x=212 client_y=250
    # Set row 3, column 5 by a click on its centre, so both images are seen.
    xdotool mousemove $((client_x + 2 * (48 + 24 * 4) + 22)) $((client_y + 2 * (64 + 24 * 2) + 22)) \
        click 1
    for _ in $(seq 20); do
        import -window root "png:$work/screen.png"
        "$gridpixels" "$work/screen.png" $client_x $client_y 2 21 2>"$work/grid.log" && exit 0
        sleep 0.25
    done
    cat "$work/grid.log" >&2
    fail "the cells are not at twice their design size and place"
    ;;
*)
    echo "usage: $0 files|validate|starts|deb|lintian|hidpi BUILD_DIR APP_ID \"ICON_SIZES\" [GRIDPIXELS]" >&2
    exit 2
    ;;
esac
