#!/usr/bin/env bash
# Bounded fuzz runs: every target runs for 45 seconds (FUZZ_SECONDS),
# starting from its seed corpus in fuzz/corpus/<target>. Every seed runs
# first, so an input that once crashed, kept there, guards against the fault
# coming back. A crash, a sanitizer report or a failed check fails the step;
# the input that caused it is left in build/fuzz/work/<target>/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source fuzz/options.sh

seconds=${FUZZ_SECONDS:-45}
build=build/fuzz
targets=(reader join smoothing driver export)

mkdir -p "$build"
cmake --preset fuzz > "$build/configure.log" ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

failed=()
for target in "${targets[@]}"; do
    work="$build/work/$target"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/tmp"
    status=0
    set_fuzzing_options "$target"
    # New inputs go to the work corpus; the seed corpus in the tree stays as
    # it is. The scratch files of the targets stay below the work folder.
    TMPDIR="$PWD/$work/tmp" "$build/fuzz/fuzz_$target" "$work/corpus" "fuzz/corpus/$target" \
        -max_total_time="$seconds" "${fuzzing_options[@]}" \
        -artifact_prefix="$work/" > "$work/log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
    echo "fuzz_$target: ${runs:-?} executions, ${rate:-?} per second"
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$work/log"
        echo "fuzz_$target FAILED (status $status); inputs: $(ls "$work" | grep -E '^(crash|leak|timeout|oom)-' | tr '\n' ' ')"
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]}"
    exit 1
fi
