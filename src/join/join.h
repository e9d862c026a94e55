// Joining recordings that may differ: which columns the joined samples have,
// where each part's columns go, what is said about what cannot be matched,
// and which column is smoothed.
#pragma once

#include <memory>
#include <vector>

#include "console.h"
#include "joined_part.h"
#include "recording.h"

// Joins the parts, already in join order, into the fresh recording result:
// says "Adding data" for each part, then the warnings for what in it cannot
// be matched to the joined data, then appends it. Each part is released once
// appended. Returns what the join did with each part, in join order.
std::vector<joined_part> join_recordings(recording_list& parts, recording& result, console& said);

// Smooths the joined recording's power column over window samples when
// window is above 0, saying "Interpolating power data", or a warning when
// the joined data has no power column.
void smooth_joined_power(recording& result, int window, console& said);
