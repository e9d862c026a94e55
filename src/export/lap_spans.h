// Which samples each lap of a workout holds.
#pragma once

#include <cstddef>
#include <vector>

#include "joined_part.h"
#include "recording.h"
#include "timeline.h"

struct lap_span {
    // Its index in the joined lap table; -1 for the lap that the samples
    // after the last lap's end form.
    int table_lap = -1;
    // The time it ends at: a sample at or before it, and after the laps
    // before, is one of its samples.
    long long ends_at = 0;
    std::size_t first_sample = 0;
    std::size_t end_sample = 0; // one past its last sample
};

// The laps of the parts with samples, in the order of the joined lap table
// (laps the table could not hold are not there), and one more for samples
// after the last end. A lap ends at its lap time counted from its own part's
// first sample, tenths dropped; a join marker is the first lap of the part
// after it and ends at the last sample of the part before; before the first
// part with samples it joins nothing and is left out. An end before the one
// before it takes that one. Each sample belongs to the first lap that has
// not ended before it, so that the laps hold every sample, in order.
std::vector<lap_span> place_laps(const recording& joined, const std::vector<joined_part>& parts, const timeline& line);
