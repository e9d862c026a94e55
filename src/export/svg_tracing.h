// Tracing the series of a workout for its picture: one pass over its
// samples, in blocks on several threads.
#pragma once

#include <vector>

#include "svg_series.h"
#include "svg_time_axis.h"
#include "svg_trace.h"
#include "workout.h"

// The finished line of each panel's series: a gap at each pause, and in
// heart rate at each sample without a reading (0), which is never drawn as
// a drop to 0. The samples are traced in blocks on up to thread_count
// threads; the blocks are the same for any number of threads, so the lines
// are too.
std::vector<series_trace> trace_workout(
    const workout& source, const time_axis& axis, const std::vector<panel_series>& panels, unsigned thread_count);
