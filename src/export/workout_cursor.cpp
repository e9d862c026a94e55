/*
 * Walks a workout's samples in order while keeping four positions in step: the row range and the
 * row within it, the placed part that sets times and pauses, the lap, and the running sum of
 * speeds behind the distance. The constructor seeks each of these once from any index. After that,
 * next advances them with plain comparisons, and read_row fills the sample from the current row.
 */
#include "workout_cursor.h"

#include <algorithm>

workout_cursor::workout_cursor(const workout& workout_source, std::size_t first_index)
    : source(workout_source)
    , count(workout_source.sample_count())
    , first_time(count == 0 ? 0 : workout_source.time_of(0))
    , step(workout_source.interval())
    , timed(workout_source.has_times())
    , reader(workout_source.reader)
    , offsets(workout_source.zone)
{
    // An index past the last sample stands at the end, and nothing else is looked up.
    here.index = std::min(first_index, count);
    if (at_end())
        return;
    const std::size_t range = source.range_holding(here.index);
    enter_range(range, here.index - source.range_starts[range]);
    const std::vector<placed_part>& placed = source.placed_parts();
    // The part holding the sample is the last one whose first_sample is not above it: upper_bound
    // finds the first part after the sample, and the code steps back one.
    const auto after = std::upper_bound(placed.begin(), placed.end(), here.index,
        [](std::size_t index, const placed_part& part) { return index < part.first_sample; });
    enter_part(static_cast<std::size_t>(after - placed.begin()) - 1);
    // enter_part set the time of the part's first sample; this replaces it with the time of the
    // sample itself.
    here.time = source.time_of(here.index);
    here.after_pause = here.after_pause && here.index == placed[placed_index].first_sample;
    enter_lap_of_sample();
    speed_sum = source.speed_sum_before(here.index);
    read_row();
}

void workout_cursor::next()
{
    // The speed of the sample being left joins the sum before moving on, so distance counts only
    // what lies before the new sample; a negative speed adds nothing.
    speed_sum += std::max(raw_speed, 0);
    if (++here.index >= count)
        return;
    if (++row == range_rows)
        enter_range(range_index + 1, 0);
    // A new part restarts the clock at its own first time; within a part each sample is step
    // seconds after the one before, e.g. 100 then 101 with a step of 1.
    if (here.index == next_part_start) {
        enter_part(placed_index + 1);
    } else {
        here.time += step;
        here.after_pause = false;
    }
    if (here.index >= lap_end)
        enter_lap_of_sample();
    read_row();
}

void workout_cursor::enter_range(std::size_t index, std::size_t first_row)
{
    range_index = index;
    row = first_row;
    range_rows = source.row_ranges[index].size();
}

void workout_cursor::enter_part(std::size_t index)
{
    const std::vector<placed_part>& placed = source.placed_parts();
    placed_index = index;
    here.time = placed[index].first_time;
    here.after_pause = placed[index].after_pause;
    next_part_start = index + 1 < placed.size() ? placed[index + 1].first_sample : count;
}

// Laps without samples end where the lap before them ends, and are passed
// over; the laps hold every sample, so one is found.
void workout_cursor::enter_lap_of_sample()
{
    const std::vector<workout_lap>& laps = source.laps();
    while (laps[here.lap].figures.end_sample <= here.index)
        ++here.lap;
    lap_end = laps[here.lap].figures.end_sample;
}

void workout_cursor::read_row()
{
    int values[sample_columns];
    source.row_ranges[range_index].get(row, values);
    raw_speed = reader.raw_speed(values);
    here.heart_rate = reader.heart_rate(values);
    here.speed = reader.metres_per_second(raw_speed);
    here.cadence = reader.cadence(values);
    here.altitude = reader.metres_high(reader.raw_altitude(values));
    here.power = reader.power(values);
    here.distance = reader.metres_covered(speed_sum, step);
    here.elapsed = here.time - first_time;
    here.local_offset = timed ? offsets.offset_at(here.time) : 0;
}
