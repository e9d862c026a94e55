/*
 * A PULSEMELD_THREADS value from 1 to max_worker_threads wins. Otherwise the core count is clamped
 * into that range, since hardware_concurrency may report 0.
 */
#include "worker_threads.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "int_text.h"

unsigned worker_threads()
{
    const char* setting = std::getenv("PULSEMELD_THREADS");
    if (setting != nullptr) {
        const int wanted = read_int(setting);
        if (wanted >= 1 && static_cast<unsigned>(wanted) <= max_worker_threads)
            return static_cast<unsigned>(wanted);
    }
    return std::clamp(std::thread::hardware_concurrency(), 1u, max_worker_threads);
}
