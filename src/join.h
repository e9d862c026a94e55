// Joining recordings that may differ: which columns the joined samples have,
// where each part's columns go, what is said about what cannot be matched,
// and which column is smoothed.
#pragma once

#include <memory>
#include <vector>

#include "fileinfo.h"

// Whether a record read from a file holds anything to join: a date, samples
// or laps.
bool holds_recording(const fileinfo& record);

// Joins the inputs, already in join order, into the fresh record result:
// prints "Adding data" for each input, then the warnings for what in it
// cannot be matched to the joined data, then merges it. Each input is
// released once merged.
void join_recordings(std::vector<std::unique_ptr<fileinfo>>& inputs, fileinfo& result);

// Smooths the joined recording's power column over samples samples when
// samples is above 0, printing "Interpolating power data", or a warning
// when the joined data has no power column.
void interpolate_joined_power(fileinfo& result, int samples);
