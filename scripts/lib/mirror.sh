# Sourced by the scripts that fetch from Debian's archive.

# The Debian mirror this machine's apt already uses (the archive, not the
# security one), or Debian's own when the host has none.
host_mirror() {
    local codename uri
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    uri=$(awk -v suite="$codename" '
        FNR == 1 { uris = "" }
        /^deb[ \t]/ && $0 !~ /security/ {
            for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/ && $i ~ /:\/\//) {
                if ($(i + 1) == suite) { print $i; exit }
                break
            }
        }
        /^URIs:/ { uris = $2 }
        /^Suites:/ && uris != "" && uris !~ /security/ {
            for (i = 2; i <= NF; i++) if ($i == suite) { print uris; exit }
        }' /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
        2>/dev/null | head -n 1)
    echo "${uri:-http://deb.debian.org/debian}"
}
