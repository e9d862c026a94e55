#!/usr/bin/env bash
# Generates the "mid" workload, joins it as a user would ("*.hrm" and the
# given options, in the workload's folder) and compares total.hrm and the
# console output with the checksums stored under LABEL.
# usage: checksum_test.sh GENERATOR PULSEMELD CHECKSUMS LABEL [OPTION...]
set -euo pipefail
generator=$1
pulsemeld=$2
checksums=$3
label=$4
shift 4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pulsemeld-checksum-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$generator" mid "$scratch/workload"
mkdir "$scratch/$label"
(cd "$scratch/workload" && "$pulsemeld" '*.hrm' "$@" >"../$label/console.txt")
mv "$scratch/workload/total.hrm" "$scratch/$label/total.hrm"

expected=$(grep -F "  $label/" "$checksums" || true)
if [ "$(wc -l <<<"$expected")" -ne 2 ]; then
    echo "no checksums stored for $label in $checksums" >&2
    exit 1
fi
if ! (cd "$scratch" && sha256sum --check --strict <<<"$expected"); then
    echo "The output differs from the stored one. Its checksums are:"
    (cd "$scratch" && sha256sum "$label/total.hrm" "$label/console.txt")
    exit 1
fi
