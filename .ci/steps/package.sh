#!/usr/bin/env bash
# Builds the Debian package from a release build, unpacks it into a temporary
# root and joins the example recordings with the unpacked binary; then checks
# what `cmake --install` puts into a temporary prefix.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
cat >"$work/expected-console.txt" <<'END'

Reading file "coffee-ride.hrm" - 20240316, 10:02:15.0
Reading file "hill-climb.hrm" - 20240316, 9:12:40.0
Reading file "intervals.hrm" - 20240312, 18:05:30.0

Adding data from "intervals.hrm" to merged data
Adding data from "hill-climb.hrm" to merged data
Adding data from "coffee-ride.hrm" to merged data

Interpolating power data (4 samples)

Writing merged data to "total.hrm"
END
diff -u "$work/expected-console.txt" "$run/console.txt" >&2 || fail "unexpected console output of the unpacked binary"
[ "$(grep -c '^[0-9]*	FILES MERGED HERE!$' "$run/total.hrm")" = 2 ] || fail "total.hrm lacks the two marker laps"
grep -qx 'Length=0:26:00.0' "$run/total.hrm" || fail "total.hrm has the wrong length"
[ "$(sed -n '/^\[HRData\]$/,$p' "$run/total.hrm" | grep -c '^[0-9]')" = 104 ] || fail "total.hrm lacks samples"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/pulsemeld" ] || fail "cmake --install gave no bin/pulsemeld"
[ -f "$prefix/share/man/man1/pulsemeld.1" ] || fail "cmake --install gave no share/man/man1/pulsemeld.1"

echo "package: $(basename "$package") builds, unpacks, joins the examples and installs"
