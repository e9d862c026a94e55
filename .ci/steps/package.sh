#!/usr/bin/env bash
# Builds the Debian package from a release build, checks it with lintian
# (no error, no warning) and checks what it holds, unpacks it into a
# temporary root and joins the example recordings with the unpacked binary;
# then checks what `cmake --install` puts into a temporary prefix.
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

# Info-level tags may stay; an error or a warning fails the step.
if ! lintian --fail-on error,warning "$package" >"$work/lintian.txt" 2>&1 || grep -qE '^[EW]: ' "$work/lintian.txt"; then
    cat "$work/lintian.txt" >&2
    fail "lintian finds fault with $(basename "$package")"
fi

root=$work/root
dpkg -x "$package" "$root"
doc=$root/usr/share/doc/pulsemeld
[ -x "$root/usr/bin/pulsemeld" ] || fail "the package has no usr/bin/pulsemeld"
[ -f "$root/usr/share/man/man1/pulsemeld.1.gz" ] || fail "the package has no compressed man page"
for file in copyright changelog.gz README LICENSE; do
    [ -f "$doc/$file" ] || fail "the package has no usr/share/doc/pulsemeld/$file"
done
grep -q '^What it will not do' "$doc/README" || fail "usr/share/doc/pulsemeld/README is not the README for users"
[ ! -e "$doc/README.md" ] || fail "the package holds the developers' README.md"
[ "$(zcat "$doc/changelog.gz" | sed -n 1p)" = "pulsemeld ($version) unstable; urgency=medium" ] ||
    fail "the changelog's newest entry is not for $version"

run=$work/run
mkdir "$run"
cp "$source_dir"/examples/*.hrm "$run"
(cd "$run" && "$root/usr/bin/pulsemeld" '*.hrm' /i4 >console.txt) || fail "the unpacked binary failed"
check_joined_examples "$run/console.txt" "$run/total.hrm"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/pulsemeld" ] || fail "cmake --install gave no bin/pulsemeld"
[ -f "$prefix/share/man/man1/pulsemeld.1.gz" ] || fail "cmake --install gave no share/man/man1/pulsemeld.1.gz"
[ -f "$prefix/share/doc/pulsemeld/LICENSE" ] || fail "cmake --install gave no share/doc/pulsemeld/LICENSE"

echo "package: $(basename "$package") builds, passes lintian, unpacks, joins the examples and installs"
