#!/usr/bin/env bash
# Builds the benchmarks in Release and runs the micro benchmarks very
# briefly, so that they keep building and working. The long workloads of
# bench/run.sh are not run here.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench
cmake --build --preset bench -j2
build/bench/bench/micro_benchmarks --benchmark_min_time=0.01
