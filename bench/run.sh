#!/usr/bin/env bash
# Times pulsemeld on generated workloads the way a user runs it (in the
# workload's folder, with the pattern "*.hrm" as one argument), side by side
# with cat of the same inputs into one file: the two alternate, each several
# times, and the median wall time counts. Prints a table with the ratios, the
# targets, peak memory, and whether every output still matches its stored
# checksum, also when pulsemeld is made to run on one thread and on two.
#
# usage: bench/run.sh [--runs N] [--scratch DIR] [--build DIR] [WORKLOAD...]
#   WORKLOAD: season, big, many, window, export (all five when none is named)
#   --runs    timed runs of each command (default 5)
#   --scratch where the workloads are generated and kept for the next run
#             (default $TMPDIR or /tmp, then pulsemeld-bench)
#   --build   build directory; configured as a Release build without tests
#             when it does not exist yet (default build/release)
set -euo pipefail
shopt -s inherit_errexit

repo=$(cd "$(dirname "$0")/.." && pwd)
runs=5
scratch=${TMPDIR:-/tmp}/pulsemeld-bench
build=$repo/build/release
selected=()

while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --scratch) scratch=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    season | big | many | window | export) selected+=("$1"); shift ;;
    *) sed -n '/^# usage:/,/^set /{/^#/s/^# \{0,1\}//p}' "$0" >&2; exit 2 ;;
    esac
done
[ ${#selected[@]} -gt 0 ] || selected=(season big many window export)
if ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "--runs needs a whole number of at least 1" >&2
    exit 2
fi
case $build in /*) ;; *) build=$PWD/$build ;; esac
case $scratch in /*) ;; *) scratch=$PWD/$scratch ;; esac

if [ ! -x /usr/bin/time ]; then
    echo "run.sh needs GNU time for peak memory: apt-get install time" >&2
    exit 1
fi

if [ ! -e "$build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPULSEMELD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target pulsemeld make_workload >/dev/null
pulsemeld=$build/pulsemeld
generator=$build/bench/make_workload
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
checksums=$repo/bench/checksums.sha256
mkdir -p "$scratch"

workload_dir() {
    echo "$scratch/$1"
}

# Generates a workload unless a complete one is already there; prints its
# number of input samples.
prepare() {
    local name=$1 dir
    dir=$(workload_dir "$name")
    if [ ! -e "$dir/.workload" ]; then
        echo "generating $name in $dir" >&2
        rm -rf "$dir"
        "$generator" "$name" "$dir" >"$scratch/.workload.$name"
        mv "$scratch/.workload.$name" "$dir/.workload"
    fi
    sed -n 's/.* \([0-9]*\) samples$/\1/p' "$dir/.workload"
}

# Runs a command in a folder under /usr/bin/time; sets elapsed_us, cpu_us
# (user and system time) and rss_kb.
timed() {
    local dir=$1 output=$2 start end
    shift 2
    cd "$dir"
    start=${EPOCHREALTIME//[!0-9]/}
    if ! /usr/bin/time -f '%M %U %S' -o "$scratch/.usage" "$@" >"$output"; then
        echo "failed in $dir: $*" >&2
        exit 1
    fi
    end=${EPOCHREALTIME//[!0-9]/}
    cd "$OLDPWD"
    elapsed_us=$((end - start))
    read -r rss_kb cpu_us < <(tail -n 1 "$scratch/.usage" | awk '{ printf "%d %d\n", $1, ($2 + $3) * 1e6 }')
}

median_seconds() {
    printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p" | awk '{ printf "%.3f", $1 / 1e6 }'
}

mismatches=0

# Compares total.hrm and the console output of a run with the checksums
# stored under label; how, when given, tells how the run was made.
check_output() {
    local label=$1 dir=$2 how=${3:-} actual expected
    actual=$(printf '%s  %s/total.hrm\n%s  %s/console.txt\n' \
        "$(sha256sum <"$dir/total.hrm" | cut -d' ' -f1)" "$label" \
        "$(sha256sum <"$scratch/console.txt" | cut -d' ' -f1)" "$label")
    expected=$(grep -F "  $label/" "$checksums" || true)
    if [ "$actual" != "$expected" ]; then
        echo "OUTPUT DIFFERS from the stored checksums for $label${how:+ }$how; it gives:" >&2
        echo "$actual" >&2
        mismatches=$((mismatches + 1))
    fi
}

# Runs pulsemeld with these arguments on one thread and on two, and checks
# each output against the checksums stored under label.
check_output_on_threads() {
    local label=$1 dir=$2 threads
    shift 2
    for threads in 1 2; do
        rm -f "$dir/total.hrm"
        (cd "$dir" && PULSEMELD_THREADS=$threads "$pulsemeld" "$@" >"$scratch/console.txt")
        check_output "$label" "$dir" "on $threads thread(s)"
    done
    rm -f "$dir/total.hrm"
}

inputs_of() {
    (cd "$1" && for name in *.hrm; do [ "$name" = total.hrm ] || echo "$name"; done)
}

# Times cat against pulsemeld; sets base_s, tool_s, base_cpu_s, tool_cpu_s
# and peak_kb.
compare_with_cat() {
    local label=$1 dir=$2 run
    local -a inputs cat_times tool_times cat_cpu tool_cpu
    mapfile -t inputs < <(inputs_of "$dir")
    peak_kb=0
    for ((run = 0; run <= runs; run++)); do
        rm -f "$dir/total.hrm" "$scratch/cat.out"
        timed "$dir" "$scratch/cat.out" cat -- "${inputs[@]}"
        if [ "$run" -gt 0 ]; then
            cat_times+=("$elapsed_us")
            cat_cpu+=("$cpu_us")
        fi
        timed "$dir" "$scratch/console.txt" "$pulsemeld" '*.hrm'
        # The first run only warms the caches; its output is checked, and so
        # are those of runs on one thread and on two.
        if [ "$run" -eq 0 ]; then
            check_output "$label" "$dir"
            check_output_on_threads "$label" "$dir" '*.hrm'
            continue
        fi
        tool_times+=("$elapsed_us")
        tool_cpu+=("$cpu_us")
        [ "$rss_kb" -le "$peak_kb" ] || peak_kb=$rss_kb
    done
    rm -f "$dir/total.hrm" "$scratch/cat.out"
    base_s=$(median_seconds "${cat_times[@]}")
    tool_s=$(median_seconds "${tool_times[@]}")
    base_cpu_s=$(median_seconds "${cat_cpu[@]}")
    tool_cpu_s=$(median_seconds "${tool_cpu[@]}")
}

# Times the smoothing with a small window against a huge one.
compare_windows() {
    local dir=$1 run
    local -a small_times huge_times small_cpu huge_cpu
    peak_kb=0
    for ((run = 0; run <= runs; run++)); do
        rm -f "$dir/total.hrm"
        timed "$dir" "$scratch/console.txt" "$pulsemeld" '*.hrm' /i5
        if [ "$run" -eq 0 ]; then
            check_output big-i5 "$dir"
            check_output_on_threads big-i5 "$dir" '*.hrm' /i5
        else
            small_times+=("$elapsed_us")
            small_cpu+=("$cpu_us")
        fi
        rm -f "$dir/total.hrm"
        timed "$dir" "$scratch/console.txt" "$pulsemeld" '*.hrm' /i50000
        if [ "$run" -eq 0 ]; then
            check_output big-i50000 "$dir"
            check_output_on_threads big-i50000 "$dir" '*.hrm' /i50000
            continue
        fi
        huge_times+=("$elapsed_us")
        huge_cpu+=("$cpu_us")
        [ "$rss_kb" -le "$peak_kb" ] || peak_kb=$rss_kb
    done
    rm -f "$dir/total.hrm"
    base_s=$(median_seconds "${small_times[@]}")
    tool_s=$(median_seconds "${huge_times[@]}")
    base_cpu_s=$(median_seconds "${small_cpu[@]}")
    tool_cpu_s=$(median_seconds "${huge_cpu[@]}")
}

# Times the join of the workload written as HRM against the same join
# written in each other format; sets, for each format, its median wall and
# CPU time and peak memory in format_s, format_cpu_s and format_kb, keyed
# by its extension (hrm among them). The HRM output is total.hrm, which is
# never an input of the runs after it.
export_formats=(hrm fit tcx csv svg)
compare_formats() {
    local dir=$1 run format output
    declare -gA format_s format_cpu_s format_kb
    declare -A times cpu
    for format in "${export_formats[@]}"; do
        times[$format]=
        cpu[$format]=
        format_kb[$format]=0
    done
    for ((run = 0; run <= runs; run++)); do
        for format in "${export_formats[@]}"; do
            output=joined.$format
            [ "$format" != hrm ] || output=total.hrm
            timed "$dir" "$scratch/console.txt" "$pulsemeld" '*.hrm' -o "$output"
            rm -f "$dir/$output"
            [ "$run" -gt 0 ] || continue
            times[$format]+=" $elapsed_us"
            cpu[$format]+=" $cpu_us"
            [ "$rss_kb" -le "${format_kb[$format]}" ] || format_kb[$format]=$rss_kb
        done
    done
    for format in "${export_formats[@]}"; do
        # shellcheck disable=SC2086
        format_s[$format]=$(median_seconds ${times[$format]})
        # shellcheck disable=SC2086
        format_cpu_s[$format]=$(median_seconds ${cpu[$format]})
    done
}

# One row of the table for a format against HRM: time at most limit times
# HRM's, peak memory at most a tenth above HRM's.
add_format_row() {
    local format=$1 limit=$2 kb=${format_kb[$1]} hrm_kb=${format_kb[hrm]}
    local result
    result="$(verdict at_most "$(ratio "${format_s[$format]}" "${format_s[hrm]}")" "$limit") / $(verdict at_most "$kb" "$((hrm_kb * 11 / 10))")"
    rows+=("$(table_row "$format" "${format_s[hrm]}" "${format_s[$format]}" \
        "$(ratio "${format_s[$format]}" "${format_s[hrm]}")x" "${format_cpu_s[hrm]}" "${format_cpu_s[$format]}" \
        "$(ratio "${format_cpu_s[$format]}" "${format_cpu_s[hrm]}")x" "<= ${limit}x HRM, HRM's memory" \
        "$((kb / 1024)) MB" - "$result")")
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}

at_most() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'
}

verdict() {
    if "$@"; then echo met; else echo "NOT MET"; fi
}

table_row() {
    printf '%-9s %8s %12s %7s %8s %13s %10s  %-26s %9s %9s  %s\n' "$@"
}

# One row of the table from the figures of the last comparison.
add_row() {
    local name=$1 target=$2 per_sample=$3 result=$4
    rows+=("$(table_row "$name" "$base_s" "$tool_s" "$(ratio "$tool_s" "$base_s")x" "$base_cpu_s" "$tool_cpu_s" \
        "$(ratio "$tool_cpu_s" "$base_cpu_s")x" "$target" "$((peak_kb / 1024)) MB" "$per_sample" "$result")")
}

echo "pulsemeld benchmark: $build_type build in $build, median of $runs runs, workloads in $scratch"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), on $(nproc) cores"
rows=()
for workload in "${selected[@]}"; do
    case $workload in
    season)
        prepare season >/dev/null
        compare_with_cat season "$(workload_dir season)"
        add_row season "<= 3x cat" - "$(verdict at_most "$(ratio "$tool_s" "$base_s")" 3)"
        ;;
    big)
        samples=$(prepare big)
        compare_with_cat big "$(workload_dir big)"
        per_sample=$(awk -v kb="$peak_kb" -v n="$samples" 'BEGIN { printf "%.1f", kb * 1024 / n }')
        add_row big "<= 3x cat, <= 24 B/sample" "$per_sample" \
            "$(verdict at_most "$(ratio "$tool_s" "$base_s")" 3) / $(verdict at_most "$per_sample" 24)"
        ;;
    many)
        prepare many >/dev/null
        compare_with_cat many "$(workload_dir many)"
        add_row many "<= 3x cat" - "$(verdict at_most "$(ratio "$tool_s" "$base_s")" 3)"
        ;;
    window)
        prepare big >/dev/null
        compare_windows "$(workload_dir big)"
        add_row window "<= 1.1x /i5" - "$(verdict at_most "$(ratio "$tool_s" "$base_s")" 1.1)"
        ;;
    export)
        prepare workout >/dev/null
        compare_formats "$(workload_dir workout)"
        add_format_row fit 1.2
        add_format_row tcx 3
        add_format_row csv 1.2
        add_format_row svg 1.5
        ;;
    esac
done

echo
table_row workload "cat s" "pulsemeld s" ratio "cat cpu" "pulsemeld cpu" "cpu ratio" target "peak RSS" "B/sample" result
printf '%s\n' "${rows[@]}"
echo
echo "s: median wall time; cpu: median user + system time; ratio: pulsemeld over cat."
echo "window: big with /i50000 against big with /i5, whose figures stand in the cat columns."
echo "fit, tcx, csv, svg: workout (big as one workout, its parts end to end) written in that format, against the"
echo "same join written as HRM, whose figures stand in the cat columns."
echo "peak RSS: pulsemeld's largest; B/sample: that peak over the number of input samples."
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$mismatches" -gt 0 ]; then
    echo "$mismatches output(s) differ from bench/checksums.sha256" >&2
    exit 1
fi
echo "every output matches bench/checksums.sha256"
