// Writing the joined workout in another format than HRM, to a file that it
// replaces whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "export_format.h"
#include "joined_part.h"
#include "recording.h"
#include "sport.h"

// What the user chose for a workout: the offset of the monitor's clock from
// UTC in minutes east (else the machine's time zone), and the sport (else
// the one the joined SMode says).
struct workout_choices {
    std::optional<int> utc_offset_minutes;
    std::optional<sport> chosen_sport;
};

// Writes the joined recording, whose parts are given in join order, as a
// workout in the format at path, with its rows formatted on up to
// thread_count threads. Says "Writing merged data" first, or in its place
// why the parts cannot be written as one workout; then what the format
// cannot hold, and why the file could not be written. Returns whether it was
// written.
bool write_workout(export_format format, const recording& joined, const std::vector<joined_part>& parts,
    const workout_choices& chosen, const std::string& path, unsigned thread_count, console& said);
