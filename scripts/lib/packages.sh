# Sourced by the scripts that install what they need from Debian's packages.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the named packages that are missing.
install_missing() {
    local missing=()
    for package in "$@"; do
        # A command of the same name counts as well: Node.js from other sources
        # brings its own npm, which conflicts with Debian's package.
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || command -v "$package" >/dev/null \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    # The project's scripts may run side by side (both cross Qts made at
    # once): they take turns through one lock of their own, as apt-get update
    # fails at once on another's lock, and apt waits for dpkg's lock too,
    # which any other program may hold.
    local lock=/var/cache/apt/vandrel-install.lock
    as_root flock "$lock" apt-get update -qq -o DPkg::Lock::Timeout=600
    as_root flock "$lock" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
}
