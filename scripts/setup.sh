#!/usr/bin/env bash
# Installs what Vandrel needs from Debian's packages when it is missing, builds
# it, then either starts it ("run") or runs every test ("test").
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"
mode=${1:-run}

build_packages=(cmake ninja-build g++ qt6-base-dev libgl-dev)
test_packages=(xvfb xdotool xclip imagemagick x11-utils cpp npm
               clang libbenchmark-dev libxcb1-dev libxcb-damage0-dev
               desktop-file-utils appstream dpkg-dev file lintian pkg-config
               libz80ex-dev openbox valgrind
               at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0 dbus dbus-x11 orca
               weston qt6-wayland debootstrap debian-archive-keyring)

. "$here/scripts/lib/packages.sh"

configure_and_build() {
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$build"
}

install_test_packages() {
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    # The fuzzers' runtime must match the installed clang's version.
    install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
}

case "$mode" in
run)
    install_missing "${build_packages[@]}"
    configure_and_build -DBUILD_TESTING=OFF
    exec "$build/src/vandrel"
    ;;
test)
    install_test_packages
    configure_and_build -DBUILD_TESTING=ON
    "$here/scripts/npm-tools.sh"
    ctest --test-dir "$build" --output-on-failure
    # Then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
    # and each fuzz target for a minute; each has its own build folder.
    bash "$here/scripts/check-sanitizers.sh"
    bash "$here/scripts/fuzz.sh"
    ;;
packages)
    # Only what "test" installs; scripts/debian13.sh uses it inside its root.
    install_test_packages
    ;;
*)
    echo "usage: $0 run|test|packages" >&2
    exit 2
    ;;
esac
