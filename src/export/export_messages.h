// What writing the joined workout in another format says on the console.
#pragma once

#include <string_view>

#include "console.h"

// The refusals, each in place of the "Writing merged data" line.
void say_samples_without_time(console& said, std::string_view part, std::string_view output);
void say_pause_over_a_day(console& said, std::string_view part, std::string_view output);
void say_no_samples(console& said, std::string_view output);

// The joined SMode does not tell the joined columns apart.
void say_only_heart_rate(console& said);
// Values that the format cannot hold were left out of their samples.
void say_values_left_out(console& said, long long count, std::string_view format);

// Why a workout was not written whole: it holds more than the format can
// (a FIT file of more than 4 GiB), in the "Couldn't write file" line.
inline constexpr char workout_too_long[] = "the workout is longer than the format can hold";
