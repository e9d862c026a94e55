#!/usr/bin/env bash
# A fuzzing campaign: every target at once for MINUTES minutes on all cores,
# with as many fuzzing processes as there are cores shared out among the
# targets (at least one each). The processes of a target share its work
# corpus, so that each picks up what the others find. A finding does not end
# the campaign: its input is kept in build/fuzz/campaign/<target>/ and the
# target starts again for the time left. At the end the inputs that reached
# new coverage are merged into the seed corpora, fuzz/corpus/<target> (only
# those that add coverage, so that the corpora stay small), and a table gives
# for each target the executions, their rate, the coverage (edges and
# features) and the findings.
#
# Usage: fuzz/campaign.sh MINUTES
# Exits with 1 when there was a finding; each one should become a seed in
# fuzz/corpus/<target> and a unit test.
set -euo pipefail
cd "$(dirname "$0")/.."
source fuzz/options.sh

usage() {
    echo "usage: fuzz/campaign.sh MINUTES" >&2
    exit 2
}
[ $# -eq 1 ] || usage
[[ $1 =~ ^[1-9][0-9]*$ ]] || usage
seconds=$(($1 * 60))

build=build/fuzz
targets=(reader join smoothing driver export)
cores=$(nproc)
workers=$((cores / ${#targets[@]}))
[ "$workers" -ge 1 ] || workers=1

mkdir -p "$build"
cmake --preset fuzz > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$cores" --target "${targets[@]/#/fuzz_}" > "$build/build.log" ||
    { tail -n 40 "$build/build.log"; exit 1; }

max_findings=10

# The inputs of the findings in a target's work folder, one a line.
findings_in() {
    find "$1" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) |
        sort
}

# Fuzzes target until the deadline (in seconds of this shell), starting again
# after each finding; each run leaves its log as run-<worker>-<n>.log.
fuzz_until() {
    local target=$1 worker=$2 deadline=$3
    local work="$build/campaign/$target"
    local fuzzing_options
    set_fuzzing_options "$target"
    local run=0 left
    while left=$((deadline - SECONDS)) && [ "$left" -gt 0 ] &&
        [ "$(findings_in "$work" | wc -l)" -lt "$max_findings" ]; do
        # The scratch files of the targets stay below the work folder.
        TMPDIR="$PWD/$work/tmp" "$build/fuzz/fuzz_$target" "$work/corpus" "fuzz/corpus/$target" \
            -max_total_time="$left" "${fuzzing_options[@]}" \
            -artifact_prefix="$work/" > "$work/run-$worker-$run.log" 2>&1 || true
        run=$((run + 1))
    done
}

echo "fuzzing ${targets[*]} for $1 minutes, $workers process(es) each on $cores cores"
deadline=$((SECONDS + seconds))
for target in "${targets[@]}"; do
    rm -rf "$build/campaign/$target"
    mkdir -p "$build/campaign/$target/corpus" "$build/campaign/$target/tmp"
    for ((worker = 0; worker < workers; ++worker)); do
        fuzz_until "$target" "$worker" "$deadline" &
    done
done
wait

# The sum of a final statistic over the runs of a target.
sum_of() {
    sed -n "s/^stat::$1: *//p" "$2"/run-*.log | awk '{ sum += $1 } END { print sum + 0 }'
}

# The largest value of cov: or ft: in the status lines of a target's runs.
largest() {
    grep -ho " $1: [0-9]*" "$2"/run-*.log | awk '{ if ($2 > most) most = $2 } END { print most + 0 }'
}

printf '\n%-15s %12s %8s %6s %7s %9s\n' target executions "exec/s" cov ft findings
total=0
findings=()
for target in "${targets[@]}"; do
    work="$build/campaign/$target"
    runs=$(sum_of number_of_executed_units "$work")
    total=$((total + runs))
    mapfile -t found < <(findings_in "$work")
    findings+=("${found[@]}")
    printf '%-15s %12s %8s %6s %7s %9s\n' "fuzz_$target" "$runs" "$((runs / seconds))" \
        "$(largest cov "$work")" "$(largest ft "$work")" "${#found[@]}"
done
printf '%-15s %12s\n' total "$total"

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
    echo "findings (logs in $build/campaign/<target>/run-*.log):"
    printf '  %s\n' "${findings[@]}"
    exit 1
fi
