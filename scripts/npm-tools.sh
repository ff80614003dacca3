#!/usr/bin/env bash
# Installs the npm tools that the tests use into tools/node_modules, pinned,
# and does nothing when the pinned versions are already there: asm80, the Z80
# assembler, and puppeteer-core, which drives Debian's own Chromium for the
# browser pass (it downloads no browser), and the CycloneDX library with the
# JSON schema validator it uses, which checks the bills of materials.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pinned=(asm80@1.11.14 puppeteer-core@26.1.0 @cyclonedx/cyclonedx-library@10.5.1 ajv@8.21.0
        ajv-formats@3.0.1 ajv-formats-draft2019@1.6.1)

# One install at a time: the passes that CI runs side by side each ask. The
# lock lies where git and the build's source date do not look.
mkdir -p "$here/tools/node_modules"
exec 9>"$here/tools/node_modules/.vandrel-install.lock"
flock 9

missing=()
for package in "${pinned[@]}"; do
    name=${package%@*}
    installed=$(node -p "require('$here/tools/node_modules/$name/package.json').version" 2>/dev/null || true)
    [ "$installed" = "${package##*@}" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing ${missing[*]} into $here/tools"
    # Every pinned package at once: npm install removes what it is not told of.
    PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$here/tools" --no-audit --no-fund --no-save \
        --loglevel=error "${pinned[@]}"
fi
