// What joining and smoothing say on the console: each part as it is added,
// what in it cannot be matched to the joined data, and the smoothing.
#pragma once

#include <string_view>

#include "console.h"

void say_adding_data(console& said, std::string_view path);

// The part's samples lack columns that the joined data has: by count where
// columns keep their places, by kind ("cadence, power") where they are
// matched by kind.
void say_fewer_columns(console& said, std::string_view path, int columns, int joined_columns);
void say_missing_kinds(console& said, std::string_view path, std::string_view kinds);

void say_other_interval(console& said, std::string_view path, int interval, int joined_interval);
void say_samples_resampled(console& said, std::string_view path, int interval, int joined_interval);
void say_other_units(console& said, std::string_view path, std::string_view smode);
void say_units_converted(console& said, std::string_view path, std::string_view smode);
void say_starts_before_end(console& said, std::string_view path, std::string_view previous_path);
void say_laps_left_out(console& said, int most_laps);

void say_no_power_column(console& said);
void say_smoothing_power(console& said, int samples);
