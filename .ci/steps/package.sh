#!/usr/bin/env bash
# Builds the Debian package from a release build, unpacks it into a temporary
# root and joins the example recordings with the unpacked binary; then checks
# what `cmake --install` puts into a temporary prefix.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$source_dir/.ci/joined_examples.sh"

fail() {
    echo "package: $*" >&2
    exit 1
}

build=$work/build
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j2 >/dev/null

(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package=$build/pulsemeld_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || fail "no package $package"
dpkg-deb -f "$package" Depends | grep -q 'libc6' || fail "the package names no shared-library dependencies"

root=$work/root
dpkg -x "$package" "$root"
[ -x "$root/usr/bin/pulsemeld" ] || fail "the package has no usr/bin/pulsemeld"
[ -f "$root/usr/share/man/man1/pulsemeld.1" ] || fail "the package has no man page"

run=$work/run
mkdir "$run"
cp "$source_dir"/examples/*.hrm "$run"
(cd "$run" && "$root/usr/bin/pulsemeld" '*.hrm' /i4 >console.txt) || fail "the unpacked binary failed"
check_joined_examples "$run/console.txt" "$run/total.hrm"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/pulsemeld" ] || fail "cmake --install gave no bin/pulsemeld"
[ -f "$prefix/share/man/man1/pulsemeld.1" ] || fail "cmake --install gave no share/man/man1/pulsemeld.1"

echo "package: $(basename "$package") builds, unpacks, joins the examples and installs"
