#!/usr/bin/env bash
# Installs the independent readers that check the files the tool writes, as
# far as they are missing: gpsbabel, Node.js and npm, xmllint (libxml2-utils)
# and rsvg-convert (librsvg2-bin) from Debian, and the npm
# package fit-file-parser at the version pinned in package-lock.json beside
# this script, into a folder of the build tree (build/readers at the top of
# the tree, or the folder named as the first argument). Run as root when
# Debian packages are missing. tests/readers/fit_to_json.js reads a FIT file
# with what this installs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
target=${1:-$top/build/readers}

# Each command comes from its Debian package where it is missing. A machine
# may have Node.js with its own npm from elsewhere, which Debian's npm
# package conflicts with: what is there is kept.
missing=()
for command_and_package in gpsbabel:gpsbabel node:nodejs npm:npm xmllint:libxml2-utils rsvg-convert:librsvg2-bin; do
    command -v "${command_and_package%%:*}" >/dev/null || missing+=("${command_and_package#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
    echo "readers: fit-file-parser needs Node.js 20 or later, this is $(node --version)" >&2
    exit 1
fi

# npm ci installs exactly what the lock file names, and only while it still
# matches package.json; it is skipped when that install is already there.
mkdir -p "$target"
if ! cmp -s "$here/package-lock.json" "$target/package-lock.json" ||
    [ ! -d "$target/node_modules/fit-file-parser" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$target/"
    (cd "$target" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
echo "readers: gpsbabel $(gpsbabel -V | sed -n 's/.*Version //p')," \
    "fit-file-parser $(node -p "require('$target/node_modules/fit-file-parser/package.json').version")," \
    "node $(node --version), $(xmllint --version 2>&1 | head -n 1)"
