// How many threads a run uses for the work that can run in parallel.
#pragma once

constexpr unsigned max_worker_threads = 64;

// The value of the environment variable PULSEMELD_THREADS when it is a whole
// number from 1 to max_worker_threads, otherwise the number of the
// machine's cores.
unsigned worker_threads();
