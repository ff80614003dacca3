#!/usr/bin/env bash
# Installs the npm tools that the tests use into tools/node_modules, pinned,
# and does nothing when the pinned version is already there.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
asm80_version=1.11.14

installed=$(node -p "require('$here/tools/node_modules/asm80/package.json').version" 2>/dev/null || true)
if [ "$installed" != "$asm80_version" ]; then
    echo "Installing asm80 $asm80_version into $here/tools"
    mkdir -p "$here/tools"
    npm install --prefix "$here/tools" --no-audit --no-fund --no-save --loglevel=error "asm80@$asm80_version"
fi
