#!/usr/bin/env bash
# Runs the tests under ThreadSanitizer. The test preset makes the tool use
# three threads, so that reading and writing run in parallel even on a
# machine with one core.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --workflow --preset tsan
