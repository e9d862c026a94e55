#!/usr/bin/env bash
# Cross-builds pulsemeld.exe with MinGW-w64 and runs the whole test suite
# under Wine (the windows workflow), builds the zip, checks what it holds
# (the files, texts with CR LF line ends made from the repository's), unpacks
# it into a fresh folder and joins the example recordings with the unpacked
# pulsemeld.exe.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS

packages=(cmake g++-mingw-w64-x86-64 wine wine64 googletest groff-base unzip)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

source .ci/joined_examples.sh

fail() {
    echo "windows: $*" >&2
    exit 1
}

check_crlf() {
    if grep -qv $'\r$' "$1"; then fail "$(basename "$1") has a line that does not end with CR LF"; fi
}

cmake --workflow --preset windows

build=$PWD/build/windows
# The runtime is linked in statically: only DLLs that every Windows has.
dlls=$(x86_64-w64-mingw32-objdump -p "$build/pulsemeld.exe" | sed -n 's/^\tDLL Name: //p')
[ -n "$dlls" ] || fail "objdump lists no DLLs of pulsemeld.exe"
foreign=$(grep -viE '^(kernel32|msvcrt|shell32|user32|advapi32)\.dll$' <<<"$dlls" || true)
[ -z "$foreign" ] || fail "pulsemeld.exe needs DLLs beyond the system's: $foreign"

(cd "$build" && cpack -G ZIP >/dev/null)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
zip=$build/pulsemeld-$version-win64.zip
[ -f "$zip" ] || fail "no zip $zip"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
folder=$work/pulsemeld-$version-win64
texts=(README-windows.txt pulsemeld-manual.txt CHANGELOG.txt LICENSE.txt)
# Exactly these: no total.hrm of a trial run in examples/, nothing for Linux.
expected=$(printf '%s\n' pulsemeld.exe "${texts[@]}" examples/coffee-ride.hrm examples/hill-climb.hrm examples/intervals.hrm | sort)
diff -u <(echo "$expected") <(cd "$folder" && find . -type f | sed 's|^\./||' | sort) >&2 ||
    fail "the zip does not hold what it should (- missing, + not expected)"
for text in "${texts[@]}"; do
    check_crlf "$folder/$text"
done
tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - LICENSE || fail "LICENSE.txt is not LICENSE"
tr -d '\r' <"$folder/CHANGELOG.txt" | cmp -s - CHANGELOG.md || fail "CHANGELOG.txt is not CHANGELOG.md"
grep -qx $'Version '"$version"$'\r' "$folder/README-windows.txt" || fail "README-windows.txt does not name version $version"
grep -q '^NAME' "$folder/pulsemeld-manual.txt" || fail "the manual in the zip is not rendered"

export WINEPREFIX=$build/wine WINEDEBUG=-all
(cd "$folder/examples" && wine ../pulsemeld.exe '*.hrm' /i4 >"$work/console.txt") || fail "the unpacked pulsemeld.exe failed"
# Both end their lines with CR LF, and are otherwise what the Linux build gives.
total=$folder/examples/total.hrm
[ -f "$total" ] || fail "no total.hrm"
for file in "$work/console.txt" "$total"; do
    check_crlf "$file"
    tr -d '\r' <"$file" >"$file.lf"
done
check_joined_examples "$work/console.txt.lf" "$total.lf"

echo "windows: $(basename "$zip") builds, passes the tests under Wine, unpacks and joins the examples ($((SECONDS - started)) s)"
