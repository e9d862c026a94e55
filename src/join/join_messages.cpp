/*
 * Prints the join's and smoothing's console messages through chained console calls. Each message
 * begins with a line feed and none ends with one, so each starts its own line after whatever came
 * before. Warnings share a "! WARNING: " prefix followed by the quoted path.
 */
#include "join_messages.h"

namespace {

// Returns the console so that callers continue the same line.
console& say_warning_about(console& said, std::string_view path)
{
    return said.say("\n! WARNING: ").say_quoted(path);
}

} // namespace

void say_adding_data(console& said, std::string_view path)
{
    said.say("\nAdding data from ").say_quoted(path).say(" to merged data");
}

// Example: columns 3 and joined_columns 5 end the line with " has 3 data columns, the merged data
// 5; the others read 0".
void say_fewer_columns(console& said, std::string_view path, int columns, int joined_columns)
{
    say_warning_about(said, path).say(" has ").say_int(columns).say(" data columns, the merged data ");
    said.say_int(joined_columns).say("; the others read 0");
}

void say_missing_kinds(console& said, std::string_view path, std::string_view kinds)
{
    say_warning_about(said, path).say(" has no ").say(kinds).say(" data; those columns read 0");
}

void say_other_interval(console& said, std::string_view path, int interval, int joined_interval)
{
    say_warning_about(said, path).say(" has Interval=").say_int(interval);
    said.say(", the merged data keeps Interval=").say_int(joined_interval);
}

// Unlike say_other_interval, this says the samples were brought to the joined interval.
void say_samples_resampled(console& said, std::string_view path, int interval, int joined_interval)
{
    say_warning_about(said, path).say(" has Interval=").say_int(interval);
    said.say(", its samples are resampled to Interval=").say_int(joined_interval);
}

void say_other_units(console& said, std::string_view path, std::string_view smode)
{
    say_warning_about(said, path).say(" uses other units (SMode=").say(smode).say("), its values are not converted");
}

void say_units_converted(console& said, std::string_view path, std::string_view smode)
{
    say_warning_about(said, path).say(" uses other units (SMode=").say(smode).say("), its values are converted");
}

void say_starts_before_end(console& said, std::string_view path, std::string_view previous_path)
{
    say_warning_about(said, path).say(" starts before ").say_quoted(previous_path).say(" ends");
}

void say_laps_left_out(console& said, int most_laps)
{
    said.say("\n! WARNING: more than ").say_int(most_laps).say(" laps, further laps are left out");
}

void say_no_power_column(console& said)
{
    said.say("\n! WARNING: the merged data has no power column, nothing is interpolated");
}

// samples is the smoothing window, shown in brackets.
void say_smoothing_power(console& said, int samples)
{
    said.say("\nInterpolating power data (").say_int(samples).say(" samples)");
}
