#!/usr/bin/env bash
# Fails when a C++ file of the tool, its tests, fuzz targets or benchmarks is
# not formatted as .clang-format says; lists those files and what would change.
set -euo pipefail
cd "$(dirname "$0")/.."

unformatted=()
while IFS= read -r file; do
    clang-format --dry-run --Werror "$file" 2>/dev/null || unformatted+=("$file")
done < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'bench/*.cpp' 'bench/*.h')

if [ ${#unformatted[@]} -gt 0 ]; then
    for file in "${unformatted[@]}"; do
        clang-format "$file" | diff -u "$file" - || true
    done
    echo "format: not formatted by clang-format: ${unformatted[*]} (run clang-format -i on them)" >&2
    exit 1
fi
echo "format: every file is formatted"
