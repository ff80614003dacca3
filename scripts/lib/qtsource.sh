# Sourced by the scripts that build Qt from Debian's own qt6-base source.

# fetch_qt_source APT_FOLDER VERSION: prints the path of the upstream tarball
# of qt6-base VERSION, fetched once into APT_FOLDER through an apt
# configuration of its own there: a deb-src line for this system's mirror and
# release, its own lists folder. The system's apt sources are never touched.
fetch_qt_source() {
    local apt=$1 version=$2 codename mirror tarball
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    mirror=${VANDREL_DEBIAN_MIRROR:-$(host_mirror)}
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$apt/source"
    printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s %s main\n' \
        "$mirror" "$codename" "$mirror" "$codename-updates" >"$apt/sources.list"
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list"
                   -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
                   -o Debug::NoLocking=1 -o "APT::Sandbox::User=$(id -un)")
    tarball=$(ls "$apt/source"/qt6-base_"${version%-*}".orig.tar.* 2>/dev/null | head -n 1)
    if [ -z "$tarball" ] || [ ! -f "$apt/source/qt6-base_$version.dsc" ]; then
        echo "fetching qt6-base $version from $mirror" >&2
        apt-get "${options[@]}" -qq update >&2
        (cd "$apt/source" && apt-get "${options[@]}" -qq source --download-only "qt6-base=$version" >&2)
        tarball=$(ls "$apt/source"/qt6-base_"${version%-*}".orig.tar.* | head -n 1)
    fi
    echo "$tarball"
}
