// Joining recordings that may differ: which columns the joined samples have,
// where each part's columns go, what is said about what cannot be matched,
// and which column is smoothed.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "console.h"
#include "joined_part.h"
#include "recording.h"

enum class unit_system { metric, imperial };

// What the user chose for the joined recording in place of what the first
// part has: its units, and its sampling interval in seconds (1 to 3600, and
// not 238, which marks beat-to-beat rows).
struct join_choices {
    std::optional<unit_system> units;
    std::optional<int> interval;
};

// Joins the parts, already in join order, into the fresh recording result:
// says "Adding data" for each part, then the warnings for what in it cannot
// be matched to the joined data, then appends it. Each part is released once
// appended. The joined units and interval are the first part's, or those
// chosen, to which every part is then brought, the first one too (what is
// said of the first part then comes before its "Adding data"). Returns what
// the join did with each part, in join order.
std::vector<joined_part> join_recordings(
    recording_list& parts, recording& result, console& said, const join_choices& chosen = {});

// Smooths the joined recording's power column over window samples when
// window is above 0, saying "Interpolating power data", or a warning when
// the joined data has no power column.
void smooth_joined_power(recording& result, int window, console& said);
