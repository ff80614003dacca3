#!/usr/bin/env bash
# The Windows downloads' sizes, each beside its aim: the setup program, the
# zip and the symbols zip as a user downloads them, and what the program
# takes on the disk once installed (the files of the zip's folder, the setup
# program's uninstaller aside). Sizes in MB of 1,000,000 bytes.
#
#     bench/packagesizes.sh WINDOWS_BUILD
set -euo pipefail

packages=${1:?usage: $0 WINDOWS_BUILD}/packages
setup=$(ls "$packages"/vandrel-*-win64.exe 2>/dev/null | head -n 1)
zip=$(ls "$packages"/vandrel-*-win64.zip 2>/dev/null | head -n 1)
symbols=$(ls "$packages"/vandrel-*-win64-symbols.zip 2>/dev/null | head -n 1)
[ -n "$setup" ] && [ -n "$zip" ] && [ -n "$symbols" ] \
    || { echo "$0: needs the setup program, the zip and the symbols zip in $packages" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch"
installed=$(find "$scratch" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')

echo "Windows packages (MB of 1,000,000 bytes)"
printf '  %-28s %10s %10s  %s\n' "package" "size" "aim" "met"
line() {
    local name=$1 bytes=$2 aim=$3
    awk -v name="$name" -v bytes="$bytes" -v aim="$aim" 'BEGIN {
        mb = bytes / 1e6
        if (aim == "-") printf "  %-28s %10.2f %10s\n", name, mb, "-"
        else printf "  %-28s %10.2f %10.2f  %s\n", name, mb, aim, (mb <= aim ? "yes" : "NO")
    }'
}
line "setup program" "$(stat -c %s "$setup")" 7
line "zip" "$(stat -c %s "$zip")" 8.5
line "installed" "$installed" 21
line "symbols zip" "$(stat -c %s "$symbols")" -
