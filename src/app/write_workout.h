// Writing the joined workout in another format than HRM, to a file that it
// replaces whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "console.h"
#include "export_format.h"
#include "joined_part.h"
#include "recording.h"

// Writes the joined recording, whose parts are given in join order, as a
// workout in the format at path, with its rows formatted on up to
// thread_count threads. Says "Writing merged data" first, or in its place
// why the parts cannot be written as one workout; then what the format
// cannot hold, and why the file could not be written. Returns whether it was
// written.
bool write_workout(export_format format, const recording& joined, const std::vector<joined_part>& parts,
    const std::string& path, unsigned thread_count, console& said);
