// Whether the joined workout can be written as one workout with real times.
#pragma once

#include <string_view>

#include "console.h"
#include "workout.h"

// True when the workout can be written to output. When it cannot, says why
// in place of the "Writing merged data" line, for the first of these that
// holds: samples without a time, a pause of more than 24 hours between two
// parts, no samples at all.
bool can_write_workout(const workout& joined, std::string_view output, console& said);

// True when the workout can be drawn to output: a picture is drawn on the
// sample index where samples have no time, and with pauses of any length.
// When it cannot, says why in place of the "Writing merged data" line: no
// samples at all.
bool can_draw_workout(const workout& joined, std::string_view output, console& said);
