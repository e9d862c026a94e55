#!/usr/bin/env bash
# Memcheck on typical runs of the development build (build/dev, made by the
# test workflow): a join of small recordings with smoothing, on one thread
# and on three, the help text, a run with a pattern that finds nothing (which
# writes nothing), a file in another folder, a folder, units and interval
# chosen, an output that is kept, option errors, and runs that join nothing.
# Any memory error or leak, or a run that does not end with the status it
# should, fails the step.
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

# memcheck EXPECTED_STATUS ARGUMENT...: memcheck's own findings end the run
# with a status the program never gives.
memcheck() {
    local expected=$1
    shift
    echo "-- pulsemeld${*:+ $*}"
    local status=0
    valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
        "$binary" "$@" > stdout.txt || status=$?
    if [ "$status" -ne "$expected" ]; then
        cat stdout.txt
        echo "valgrind: 'pulsemeld $*' ended with status $status, not $expected" >&2
        exit 1
    fi
}

for threads in 1 3; do
    export PULSEMELD_THREADS=$threads
    memcheck 0 b.hrm a.hrm /i3
    grep -q 'Interpolating power data (3 samples)' stdout.txt
    grep -q 'FILES MERGED HERE!' total.hrm
    # The same join as a FIT activity, its records encoded on the threads.
    memcheck 0 b.hrm a.hrm -o ride.fit
    test -s ride.fit
done
unset PULSEMELD_THREADS

memcheck 0
grep -q 'Use this utility at your own risk!' stdout.txt

# A name that finds nothing beside a file found and opened in sub/: nothing
# is joined or written, and the status says so.
mkdir sub
mv a.hrm sub/
rm total.hrm
memcheck 1 missing.hrm sub/a.hrm
grep -q 'no HRM file matches "missing.hrm"' stdout.txt
grep -q 'Reading file "sub/a.hrm"' stdout.txt
grep -q 'not every input could be read' stdout.txt
test ! -e total.hrm

# The folder, in metric units at 1 s: written.
memcheck 0 sub --units metric --interval 1
grep -q 'Reading file "sub/a.hrm"' stdout.txt
grep -q '^Interval=1$' total.hrm

# Another recording at the output's place is kept.
cp b.hrm other.hrm
memcheck 1 sub/a.hrm -o other.hrm
grep -q 'is not an earlier join of these recordings' stdout.txt
cmp -s other.hrm b.hrm

# Nothing to join: nothing is written, the old output stays.
cp total.hrm before.hrm
memcheck 1 '*.hmr'
grep -q 'not every input could be read' stdout.txt
cmp -s total.hrm before.hrm
memcheck 1 /i3
grep -q 'no recording to join' stdout.txt
memcheck 2 sub/a.hrm -o
memcheck 2 sub/a.hrm --interval 238 -x
grep -q -- '--interval needs a whole number of seconds' stdout.txt
memcheck 2 /ix sub/a.hrm

echo "valgrind: no errors and no leaks"
