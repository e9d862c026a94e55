#!/usr/bin/env bash
# A fuzzing campaign: every target at once for MINUTES minutes, on all cores
# (libFuzzer's fork mode, the cores shared out among the targets). Findings
# do not stop it: each is kept in build/fuzz/campaign/<target>/ and the
# target goes on. At the end the inputs that reached new coverage are merged
# into the seed corpora, fuzz/corpus/<target> (only those that add coverage,
# so that the corpora stay small), and a table gives for each target the
# executions, their rate, the coverage (edges and features) and the findings.
#
# Usage: fuzz/campaign.sh MINUTES
# Exits with 1 when there was a finding; each one should become a seed in
# fuzz/corpus/<target> and a unit test.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: fuzz/campaign.sh MINUTES" >&2
    exit 2
}
[ $# -eq 1 ] || usage
[[ $1 =~ ^[1-9][0-9]*$ ]] || usage
seconds=$(($1 * 60))

build=build/fuzz
targets=(reader join smoothing driver)
cores=$(nproc)
jobs=$((cores / ${#targets[@]}))
[ "$jobs" -ge 1 ] || jobs=1

mkdir -p "$build"
cmake --preset fuzz > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$cores" --target "${targets[@]/#/fuzz_}" > "$build/build.log" ||
    { tail -n 40 "$build/build.log"; exit 1; }

echo "fuzzing ${targets[*]} for $1 minutes, $jobs job(s) each on $cores cores"
pids=()
for target in "${targets[@]}"; do
    work="$build/campaign/$target"
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/tmp"
    # The words of the HRM format help every target that reads HRM text.
    dictionary=()
    [ "$target" = smoothing ] || dictionary=(-dict=fuzz/hrm.dict)
    # New inputs go to the work corpus; the scratch files of the targets stay
    # below the work folder.
    TMPDIR="$PWD/$work/tmp" "$build/fuzz/fuzz_$target" "$work/corpus" "fuzz/corpus/$target" \
        -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=30 "${dictionary[@]}" \
        -artifact_prefix="$work/" > "$work/log" 2>&1 &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done

# The last status line of a fork-mode run:
# #RUNS: cov: C ft: F corp: N exec/s R oom/timeout/crash: O/T/C time: Ss ...
last_status() {
    grep -E '^#[0-9]+: cov: ' "$1" | tail -n 1
}

field_after() {
    sed -n "s/.* $1:\{0,1\} \([0-9]*\).*/\1/p" <<< "$2"
}

printf '\n%-10s %14s %10s %8s %8s %9s\n' target executions "exec/s" cov ft findings
total=0
findings=()
for target in "${targets[@]}"; do
    work="$build/campaign/$target"
    status=$(last_status "$work/log")
    runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' <<< "$status")
    runs=${runs:-0}
    total=$((total + runs))
    found=()
    for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
        [ -e "$artifact" ] && found+=("$artifact")
    done
    findings+=("${found[@]}")
    printf '%-10s %14s %10s %8s %8s %9s\n' "fuzz_$target" "$runs" "$((runs / seconds))" \
        "$(field_after cov "$status")" "$(field_after ft "$status")" "${#found[@]}"
done
printf '%-10s %14s\n' total "$total"

echo
for target in "${targets[@]}"; do
    work="$build/campaign/$target"
    before=$(find "fuzz/corpus/$target" -type f | wc -l)
    TMPDIR="$PWD/$work/tmp" "$build/fuzz/fuzz_$target" -merge=1 "fuzz/corpus/$target" "$work/corpus" \
        > "$work/merge.log" 2>&1 ||
        { tail -n 20 "$work/merge.log"; echo "merging into fuzz/corpus/$target failed" >&2; exit 1; }
    after=$(find "fuzz/corpus/$target" -type f | wc -l)
    echo "fuzz/corpus/$target: $((after - before)) new input(s) that add coverage, $after in all"
done

if [ ${#findings[@]} -gt 0 ]; then
    echo
    echo "findings (logs in $build/campaign/<target>/log):"
    printf '  %s\n' "${findings[@]}"
    exit 1
fi
