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
