#!/usr/bin/env bash
# Reads back what pulsemeld writes in other formats with readers we did not
# write (tests/readers/setup.sh installs them), and checks every value
# against the HRM files: tests/readers/check_<format>.py joins each folder
# below in its format and in HRM and compares the two. The folders: the
# examples recorded on one day, generated joins with pauses, overlaps, other
# units and intervals, and, where ../shared/recordings is there, the real
# pair of a split ride and each real recording alone. The picture, which
# also draws joins that are not one workout, is drawn of all the real
# recordings joined (pauses of months) and of the three runs at 5, 15 and
# 30 s as well.
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD

binary="$top/build/dev/pulsemeld"
if [ ! -x "$binary" ]; then
    echo "readers: $binary is missing; run 'cmake --workflow --preset dev' first" >&2
    exit 1
fi
bash tests/readers/setup.sh >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 tests/readers/make_joins.py "$work"
mkdir "$work/examples-saturday"
cp examples/hill-climb.hrm examples/coffee-ride.hrm "$work/examples-saturday/"
recordings=$top/../shared/recordings
if [ -d "$recordings" ]; then
    mkdir "$work/real-pair"
    cp "$recordings"/ride-20021120-a.hrm "$recordings"/ride-20021120-b.hrm "$work/real-pair/"
    for recording in "$recordings"/*.hrm; do
        name=$(basename "$recording" .hrm)
        mkdir "$work/real-$name"
        cp "$recording" "$work/real-$name/"
    done
    mkdir -p "$work/pictures-only/real-all" "$work/pictures-only/real-runs"
    cp "$recordings"/*.hrm "$work/pictures-only/real-all/"
    cp "$recordings"/run-20021225.hrm "$recordings"/run-20030413.hrm "$recordings"/run-20040426.hrm \
        "$work/pictures-only/real-runs/"
fi

failed=0
for check in tests/readers/check_*.py; do
    for folder in "$work"/*/; do
        [ "$folder" != "$work/pictures-only/" ] || continue
        python3 "$check" "$binary" "${folder%/}" || failed=1
    done
done
for folder in "$work"/pictures-only/*/; do
    [ -d "$folder" ] || continue
    python3 tests/readers/check_svg.py "$binary" "${folder%/}" || failed=1
done
[ "$failed" -eq 0 ] || { echo "readers: a reader read back something else than was joined" >&2; exit 1; }
echo "readers: every value read back agrees"
