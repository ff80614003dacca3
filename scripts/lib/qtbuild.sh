# Sourced by the scripts that build a Qt from Debian's own qt6-base source
# (scripts/windows-qt.sh, scripts/web-qt.sh). The caller sets:
#
#   qt_name          the log's prefix ("windows-qt")
#   qt_target        what the log says the Qt is for ("x86_64-w64-mingw32")
#   cache            the cache folder; each Qt lands in a folder of it named by its key
#   source_version   Debian's qt6-base version, whose upstream tarball is built
#   qt_options       the options that shape the build, part of the key
#   qt_configure     options that only say where things are (toolchain, host
#                    tools, prefix aside); what they point at goes into the key
#                    through qt_key_inputs
#   qt_patches       a folder of patches (*.patch, applied in name order with
#                    patch -p1), part of the key; may be empty or missing
#
# and defines qt_key_inputs, which prints what else shapes the build (the
# compiler's version, the toolchain file), and qt_environment, which runs its
# arguments with whatever the build needs in the environment. It may define
# qt_check_source, given the folder of the patched source before each build
# and failing the build when it returns non-zero; by default it checks nothing.
#
# Then qt_main "$@" does the work: "key" prints the cache key only; with no
# argument it prints the prefix of a ready Qt, building it first when needed.
# A Qt is built into a folder of its own and moved into place only when
# complete, so a half-made Qt is never used.

. "$here/scripts/lib/mirror.sh"
. "$here/scripts/lib/qtsource.sh"

# Parts of Qt that Vandrel, its tests and the styles it draws with never reach:
# the widgets no window of Vandrel's uses and the dialogs it draws itself,
# style sheets, the graphics view, MIME types, file watching, undo, and the
# gif and ico readers. HarfBuzz stays, Qt's own copy of it: without it the
# letters of scripts that join them (Arabic, the Indic scripts) in a file name
# would stand unjoined. The input dialog and the table view are not here:
# Qt 6.4's vista style for Windows builds only with them.
qt_unused_features=(
    gif ico movie
    systemtrayicon sessionmanager whatsthis undocommand undostack undogroup
    style_stylesheet graphicsview graphicseffect scroller
    treewidget tablewidget columnview datawidgetmapper undoview
    commandlinkbutton datetimeedit calendarwidget textbrowser splashscreen
    lcdnumber fontcombobox toolbox dockwidget mdiarea dial keysequenceedit
    syntaxhighlighter
    colordialog filedialog fontdialog progressdialog errormessage wizard
    mimetype filesystemwatcher
    jalalicalendar hijricalendar islamiccivilcalendar
    transposeproxymodel concatenatetablesproxymodel
)

qt_log() { echo "$qt_name: $*" >&2; }

qt_check_source() { :; }

qt_patch_files() {
    [ -n "${qt_patches:-}" ] && [ -d "$qt_patches" ] || return 0
    find "$qt_patches" -maxdepth 1 -name '*.patch' | LC_ALL=C sort
}

# A line for each patch: its name and its content's hash.
qt_patch_lines() {
    local patch
    for patch in $(qt_patch_files); do
        echo "patch $(basename "$patch") $(sha256sum <"$patch" | cut -c1-64)"
    done
}

qt_cache_key() {
    {
        echo "qt6-base $source_version"
        printf '%s\n' "${qt_options[@]}"
        qt_key_inputs
        # Only a Qt that carries patches names them, so the key of one that
        # carries none stays what it was before patches could be carried.
        qt_patch_lines
    } | sha256sum | cut -c1-16
}

# The files that the patches change, one a line.
qt_patched_paths() {
    local file
    for file in $(qt_patch_files); do
        sed -n 's#^+++ b/\([^\t]*\).*#\1#p' "$file"
    done | LC_ALL=C sort -u
}

# qt_apply_patch FOLDER PATCH: applies PATCH to the source in FOLDER exactly,
# or stops the build. With no fuzz, every line of a hunk's context must match,
# so a later release of the source that changed the code around a hunk stops
# here instead of taking the hunk where it fits loosely. A hunk whose whole
# context matches at another line (an offset: lines were added or removed
# above it) meets the lines it was made for, only moved, so it is applied; the
# log names it, as a sign to refresh the patch. A patch that seems applied
# already or reversed is refused rather than reversed.
qt_apply_patch() {
    local folder=$1 file=$2 said line
    if ! said=$(patch -d "$folder" -p1 --fuzz=0 --forward --batch --no-backup-if-mismatch \
            --reject-file=- <"$file" 2>&1); then
        printf '%s\n' "$said" >&2
        qt_log "$(basename "$file") does not apply exactly"
        exit 1
    fi
    while IFS= read -r line; do
        case $line in *offset*) qt_log "$(basename "$file"): $line" ;; esac
    done <<<"$said"
}

# The source unpacked with the patches applied. Where the patches changed,
# only the files that they change now or changed before are taken afresh
# from the tarball, patched beside the source and copied over where they
# differ, so the build that follows compiles just what they touch.
qt_prepare_source() {
    local work=$1 tarball=$2 patches_key fresh file top
    patches_key=$(qt_patch_lines | sha256sum | cut -c1-16)
    [ -f "$work/.unpacked" ] && [ "$(cat "$work/.patched" 2>/dev/null)" = "$patches_key" ] && return 0
    fresh="$work/fresh"
    rm -rf "$fresh"
    mkdir -p "$fresh"
    local paths=()
    if [ -f "$work/.unpacked" ]; then
        mapfile -t paths < <({ cat "$work/.patched-files" 2>/dev/null || true; qt_patched_paths; } | LC_ALL=C sort -u)
        top=$(tar -tf "$tarball" | awk -F/ 'NR == 1 { print $1 }')
        if [ ${#paths[@]} -gt 0 ]; then
            tar -xf "$tarball" -C "$fresh" --strip-components=1 "${paths[@]/#/$top/}"
        fi
    else
        qt_log "unpacking $(basename "$tarball")"
        tar -xf "$tarball" -C "$fresh" --strip-components=1
    fi
    for file in $(qt_patch_files); do
        qt_log "applying $(basename "$file")"
        qt_apply_patch "$fresh" "$file"
    done
    if [ ! -f "$work/.unpacked" ]; then
        rm -rf "$work/src"
        mv "$fresh" "$work/src"
        touch "$work/.unpacked"
    else
        for file in "${paths[@]}"; do
            cmp -s "$fresh/$file" "$work/src/$file" || cp "$fresh/$file" "$work/src/$file"
        done
        rm -rf "$fresh"
    fi
    qt_patched_paths >"$work/.patched-files"
    echo "$patches_key" >"$work/.patched"
}

# One build folder per Qt version, kept after the build: a build that was
# stopped (the machine or the session ended) goes on where it stopped, and one
# whose options or patches changed is configured again in place, so only what
# the change touches is built again. Only a finished install is ever moved
# into place, under its key.
qt_build() {
    local key=$1 prefix=$2 tarball work="$cache/qtbase-${source_version%%+*}.building"
    tarball=$(fetch_qt_source "$cache/apt" "$source_version")
    qt_prepare_source "$work" "$tarball"
    qt_check_source "$work/src" || exit 1
    # Configured with other options before, it is configured afresh: an
    # option no longer given would keep its old value in CMake's cache.
    if [ "$(cat "$work/.configured-key" 2>/dev/null)" != "$key" ]; then
        rm -f "$work/build/CMakeCache.txt"
    fi
    local started=$SECONDS
    qt_log "configuring Qt $source_version for $qt_target into $prefix"
    qt_environment cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_configure[@]}" "${qt_options[@]}" \
        >"$work/configure.log" 2>&1 \
        || { tail -n 40 "$work/configure.log" >&2; exit 1; }
    echo "$key" >"$work/.configured-key"
    qt_log "configured in $((SECONDS - started)) s; building"
    qt_environment nice -n 5 cmake --build "$work/build" >"$work/build.log" 2>&1 \
        || { tail -n 60 "$work/build.log" >&2; exit 1; }
    # Staged, then moved whole to the prefix it was configured for.
    rm -rf "$work/stage"
    DESTDIR="$work/stage" cmake --install "$work/build" >"$work/install.log" 2>&1 \
        || { tail -n 40 "$work/install.log" >&2; exit 1; }
    qt_log "configured and built in $((SECONDS - started)) s"
    # Where the source came from and what it carries, for the packages'
    # notices, and Qt's licence from the very tarball it was built from.
    printf '%s\n' "$source_version" >"$work/stage$prefix/.vandrel-qt-source-version"
    mkdir -p "$work/stage$prefix/patches"
    for file in $(qt_patch_files); do cp "$file" "$work/stage$prefix/patches/"; done
    tar -xf "$tarball" -C "$work/stage$prefix" --wildcards --strip-components=2 \
        '*/LICENSES/LGPL-3.0-only.txt'
    rm -rf "$prefix"
    mv "$work/stage$prefix" "$prefix"
    rm -rf "$work/stage"
    touch "$prefix/.vandrel-qt-ready"
}

qt_main() {
    local key prefix
    key="${source_version%%+*}-$(qt_cache_key)"
    prefix="$cache/$key"
    if [ "${1:-}" = key ]; then
        echo "$key"
        return 0
    fi
    if [ ! -f "$prefix/.vandrel-qt-ready" ]; then
        mkdir -p "$cache"
        exec 9>"$cache/.lock"
        flock 9
        [ -f "$prefix/.vandrel-qt-ready" ] || qt_build "$key" "$prefix"
    fi
    echo "$prefix"
}
