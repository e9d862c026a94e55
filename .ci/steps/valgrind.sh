#!/usr/bin/env bash
# Memcheck on typical runs of the development build (build/dev, made by the
# test workflow): a join of small recordings with smoothing, on one thread
# and on three, the help text, and a run whose inputs are missing. Any memory error or leak, or a run
# that does not end as it should, fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."

binary="$PWD/build/dev/pulsemeld"
if [ ! -x "$binary" ]; then
    echo "valgrind: $binary is missing; run 'cmake --workflow --preset dev' first" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Two small recordings with a power column, named against their date order,
# one with a lap and a note.
printf '%s\n' '[Params]' 'Date=20230416' 'StartTime=10:00:00.0' 'Length=0:00:20.0' 'Interval=5' '' \
    '[Note]' 'Second ride' '' \
    '[IntTimes]' $'0:00:10.0\t140\t120\t135\t150' $'0\t0\t0\t0\t85\t120' $'0\t0\t0\t0\t0' \
    $'0\t200\t0\t250\t0\t0' $'0\t0\t0\t0\t0\t0' '' \
    '[IntNotes]' $'1\tSprint' '' \
    '[HRData]' $'120\t85\t250\t0\t180\t0' $'125\t87\t260\t5\t200\t1013' $'131\t90\t255\t10\t240\t1013' \
    $'138\t92\t270\t15\t260\t1012' '' > b.hrm
printf '%s\n' '[Params]' 'Date=20230416' 'StartTime=9:30:00.0' 'Length=0:00:15.0' 'Interval=5' '' \
    '[HRData]' $'100\t80\t200\t0\t150\t0' $'110\t82\t210\t5\t170\t1013' $'115\t84\t215\t10\t190\t1013' '' > a.hrm

memcheck() {
    echo "-- pulsemeld${*:+ $*}"
    local status=0
    valgrind --quiet --error-exitcode=1 --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
        "$binary" "$@" > stdout.txt || status=$?
    if [ "$status" -ne 0 ]; then
        cat stdout.txt
        echo "valgrind: 'pulsemeld $*' ended with status $status" >&2
        exit 1
    fi
}

for threads in 1 3; do
    export PULSEMELD_THREADS=$threads
    memcheck b.hrm a.hrm /i3
    grep -q 'Interpolating power data (3 samples)' stdout.txt
    grep -q 'FILES MERGED HERE!' total.hrm
done
unset PULSEMELD_THREADS

memcheck
grep -q 'Use this utility at your own risk!' stdout.txt

# A name that finds nothing, and one found in sub/ but opened here, where it
# is missing, so that the open fails.
mkdir sub
mv a.hrm sub/
rm total.hrm
memcheck missing.hrm sub/a.hrm
grep -q "Couldn't open file \"a.hrm\"" stdout.txt
test -f total.hrm

echo "valgrind: no errors and no leaks"
