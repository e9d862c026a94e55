#!/usr/bin/env bash
# Mutation testing: plants the small faults listed in tests/mutants.txt in a
# copy of the source tree, one at a time, rebuilds it with the dev preset and
# runs the whole suite against each. A mutant that the suite lets pass is
# missed: a test is lacking, or the change cannot alter what the tool does
# (then it does not belong in the list).
#
# The copy lives in build/mutants/tree and is reused from run to run: only the
# files whose contents changed are copied again, so that its build stays
# incremental. The work tree itself is only read.
set -euo pipefail
export LC_ALL=C

usage()
{
    cat <<'EOF'
Usage: tests/mutate.sh [-j JOBS] [-t SECONDS] [SELECTION...]

Plants each mutant of tests/mutants.txt in a copy of the source tree
(build/mutants/tree), rebuilds it and runs the whole suite with ctest, then
prints a table of the mutants and the share the suite caught.

  -j JOBS     jobs for the build and for ctest (default 2)
  -t SECONDS  time limit of the suite for one mutant (default ten times the
              suite's time without mutants, at least 60); a mutant that runs
              into it counts as caught by timeout
  SELECTION   mutants to run: numbers (7), ranges (10-14), or shell patterns
              matched against the file ('src/hrm/*'); all by default

Exit status: 0 when every mutant run was caught, 1 when any was missed, 2 on
an error (a mutant whose text is not found exactly once, a mutant that does
not build, a suite that fails without mutants).
EOF
}

die()
{
    echo "mutate.sh: $*" >&2
    exit 2
}

root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
list=$root/tests/mutants.txt
work=$root/build/mutants
tree=$work/tree
build=$tree/build/dev
jobs=2
limit=

paths=()
originals=()
replacements=()
descriptions=()
lines=()
selected=()

# The file changed by the mutant being run and its contents before, so that
# the copy is mended also when the run is interrupted; the process of the
# suite while it runs; what run_mutant found.
mutated_file=
saved_contents=
suite=
result=

# A file's exact contents; the x keeps trailing line feeds.
contents_of()
{
    local text
    text=$(cat -- "$1"; printf x)
    printf '%s' "${text%x}"
}

occurrences()
{
    local text=$1 part=$2
    local rest=${text//"$part"/}
    echo $(((${#text} - ${#rest}) / ${#part}))
}

line_of()
{
    local before=${1%%"$2"*}
    local line_feeds=${before//[!$'\n']/}
    echo $((${#line_feeds} + 1))
}

# Mutants are numbered from 1 in the order of the list; lines starting with #
# and empty lines are left aside.
read_list()
{
    local entry fields number=0 row=0
    [[ -f $list ]] || die "no mutant list at $list"
    while IFS= read -r entry || [[ -n $entry ]]; do
        row=$((row + 1))
        [[ -z $entry || $entry == \#* ]] && continue
        mapfile -t -d $'\t' fields < <(printf '%s' "$entry")
        [[ ${#fields[@]} -eq 4 && -n ${fields[1]} ]] ||
            die "$list:$row: a mutant is four fields separated by tabs: file, original text, replacement, description"
        number=$((number + 1))
        paths[number]=${fields[0]}
        originals[number]=${fields[1]}
        replacements[number]=${fields[2]}
        descriptions[number]=${fields[3]}
    done <"$list"
    ((number > 0)) || die "$list holds no mutant"
}

# Every mutant's text must stand exactly once in its file, so that the list
# never changes a place it did not mean; its line is found anew each run.
locate_mutants()
{
    local i file text count errors=0
    for i in "${!paths[@]}"; do
        file=$root/${paths[i]}
        if [[ ! -f $file ]]; then
            echo "mutate.sh: mutant $i (${descriptions[i]}): no file ${paths[i]}" >&2
            errors=$((errors + 1))
            continue
        fi
        text=$(contents_of "$file")
        count=$(occurrences "$text" "${originals[i]}")
        if ((count != 1)); then
            echo "mutate.sh: mutant $i (${descriptions[i]}): \"${originals[i]}\" occurs $count times in ${paths[i]}" >&2
            errors=$((errors + 1))
            continue
        fi
        lines[i]=$(line_of "$text" "${originals[i]}")
    done
    ((errors == 0)) || die "$errors of the mutants in $list do not fit the sources"
}

select_mutants()
{
    local argument i count=${#paths[@]} found
    if (($# == 0)); then
        selected=("${!paths[@]}")
        return
    fi
    local -A chosen=()
    for argument; do
        found=0
        if [[ $argument =~ ^([0-9]+)(-([0-9]+))?$ ]]; then
            local first=${BASH_REMATCH[1]} last=${BASH_REMATCH[3]:-${BASH_REMATCH[1]}}
            ((first >= 1 && last <= count && first <= last)) || die "no mutants $argument: the list has 1 to $count"
            for ((i = first; i <= last; ++i)); do
                chosen[$i]=1
            done
            continue
        fi
        for i in "${!paths[@]}"; do
            # shellcheck disable=SC2053 # the argument is a pattern
            if [[ ${paths[i]} == $argument ]]; then
                chosen[$i]=1
                found=1
            fi
        done
        ((found)) || die "\"$argument\" selects no mutant"
    done
    mapfile -t selected < <(printf '%s\n' "${!chosen[@]}" | sort -n)
}

# Makes the copy hold the tracked files of the work tree as they are now.
sync_tree()
{
    local file
    local -A tracked=()
    mkdir -p "$tree"
    while IFS= read -r -d '' file; do
        [[ -f $root/$file ]] || continue
        tracked[$file]=1
        if ! cmp -s -- "$root/$file" "$tree/$file"; then
            mkdir -p -- "$(dirname -- "$tree/$file")"
            cp -- "$root/$file" "$tree/$file"
        fi
    done < <(git -C "$root" ls-files -z)
    while IFS= read -r -d '' file; do
        [[ -n ${tracked[${file#"$tree"/}]:-} ]] || rm -f -- "$file"
    done < <(find "$tree" -path "$build" -prune -o -type f -print0)
    # A folder whose files are all gone goes too: a test that reads every
    # folder of a kind (the scenarios) would take an empty one for a case.
    find "$tree" -mindepth 1 -depth -type d -empty -not -path "$build" -not -path "$build/*" -delete
}

build_tree()
{
    if [[ ! -f $build/CMakeCache.txt ]]; then
        (cd "$tree" && cmake --preset dev) || return
    fi
    cmake --build "$build" -j "$jobs"
}

# The suite, bounded in time; the timeout ends every process it started. It
# runs in the background, in a process group of its own, so that an interrupt
# has to end it: end_suite.
run_suite()
{
    timeout --kill-after=10 "$1" ctest --test-dir "$build" -j "$jobs" --timeout "$1" \
        --no-tests=error --stop-on-failure --output-on-failure &
    suite=$!
    wait "$suite"
}

end_suite()
{
    [[ -z $suite ]] || kill -TERM "$suite" 2>/dev/null || true
}

prepare()
{
    local log=$work/logs/unmutated.log start
    echo "Building the copy in $tree"
    sync_tree
    build_tree >"$log" 2>&1 || { tail -n 30 "$log" >&2; die "the copy does not build, see $log"; }
    start=$SECONDS
    run_suite 3600 >>"$log" 2>&1 || { tail -n 30 "$log" >&2; die "the suite fails without mutants, see $log"; }
    if [[ -z $limit ]]; then
        limit=$((10 * (SECONDS - start)))
        ((limit >= 60)) || limit=60
    fi
}

restore_mutated_file()
{
    if [[ -n $mutated_file ]]; then
        printf '%s' "$saved_contents" >"$mutated_file"
        mutated_file=
    fi
}

# Plants mutant i, builds and tests the copy and mends it; result is set to
# caught, caught (timeout), missed, or not built.
run_mutant()
{
    local i=$1 log=$work/logs/$1.log status=0
    mutated_file=$tree/${paths[i]}
    saved_contents=$(contents_of "$mutated_file")
    printf '%s' "${saved_contents/"${originals[i]}"/"${replacements[i]}"}" >"$mutated_file"
    if ! build_tree >"$log" 2>&1; then
        result="not built"
    else
        run_suite "$limit" >>"$log" 2>&1 || status=$?
        if ((status == 0)); then
            result=missed
        elif ((status == 124 || status == 137)) || grep -q '\*\*\*Timeout' "$log"; then
            result="caught (timeout)"
        else
            result=caught
        fi
    fi
    restore_mutated_file
}

print_row()
{
    printf '%4s  %-28s %5s  %-17s %s\n' "$@"
}

main()
{
    local option
    while getopts 'j:t:h' option; do
        case $option in
            j) jobs=$OPTARG ;;
            t) limit=$OPTARG ;;
            h) usage; exit 0 ;;
            *) usage >&2; exit 2 ;;
        esac
    done
    shift $((OPTIND - 1))
    [[ $jobs =~ ^[1-9][0-9]*$ ]] || die "-j takes a positive whole number"
    [[ -z $limit || $limit =~ ^[1-9][0-9]*$ ]] || die "-t takes a positive whole number of seconds"

    read_list
    locate_mutants
    select_mutants "$@"
    trap restore_mutated_file EXIT
    trap 'end_suite; exit 130' INT TERM
    rm -rf "$work/logs"
    mkdir -p "$work/logs"
    prepare

    echo "Running ${#selected[@]} mutants, the suite limited to $limit s each (logs in $work/logs)"
    echo
    print_row '#' file line result change
    local i caught=0 timeouts=0 missed=() broken=()
    for i in "${selected[@]}"; do
        run_mutant "$i"
        case $result in
            caught*) caught=$((caught + 1)) ;;&
            *timeout*) timeouts=$((timeouts + 1)) ;;
            missed) missed+=("$i") ;;
            "not built") broken+=("$i") ;;
        esac
        print_row "$i" "${paths[i]}" "${lines[i]}" "$result" "${originals[i]} => ${replacements[i]}  (${descriptions[i]})"
    done

    local total=${#selected[@]} per_mille
    per_mille=$((caught * 1000 / total))
    echo
    echo "Caught $caught of $total mutants ($((per_mille / 10)).$((per_mille % 10))%), $timeouts of them by timeout."
    ((${#missed[@]} == 0)) || echo "Missed: ${missed[*]}"
    ((${#broken[@]} == 0)) || die "mutants that do not build: ${broken[*]} (see $work/logs)"
    ((${#missed[@]} == 0)) || exit 1
}

main "$@"
