#include "workout_cursor.h"

#include <algorithm>

workout_cursor::workout_cursor(const workout& workout_source, std::size_t first_index)
    : source(workout_source)
    , count(workout_source.sample_count())
    , first_time(count == 0 ? 0 : workout_source.time_of(0))
    , offsets(workout_source.zone)
{
    here.index = std::min(first_index, count);
    if (at_end())
        return;
    run_index = source.run_holding(here.index);
    row = here.index - source.run_starts[run_index];
    const std::vector<placed_part>& placed = source.placed_parts();
    const auto after = std::upper_bound(placed.begin(), placed.end(), here.index,
        [](std::size_t index, const placed_part& part) { return index < part.first_sample; });
    enter_part(static_cast<std::size_t>(after - placed.begin()) - 1);
    here.time = source.time_of(here.index);
    here.after_pause = here.after_pause && here.index == placed[placed_index].first_sample;
    const std::vector<workout_lap>& laps = source.laps();
    const auto lap = std::partition_point(
        laps.begin(), laps.end(), [this](const workout_lap& each) { return each.figures.end_sample <= here.index; });
    here.lap = static_cast<std::size_t>(lap - laps.begin());
    speed_sum = source.speed_sum_before(here.index);
    read_row();
}

void workout_cursor::next()
{
    speed_sum += std::max(raw_speed, 0);
    if (++here.index >= count)
        return;
    if (++row == source.runs[run_index].size()) {
        ++run_index;
        row = 0;
    }
    if (here.index == next_part_start) {
        enter_part(placed_index + 1);
    } else {
        here.time += source.interval();
        here.after_pause = false;
    }
    while (source.laps()[here.lap].figures.end_sample <= here.index)
        ++here.lap;
    read_row();
}

void workout_cursor::enter_part(std::size_t index)
{
    const std::vector<placed_part>& placed = source.placed_parts();
    placed_index = index;
    here.time = placed[index].first_time;
    here.after_pause = placed[index].after_pause;
    next_part_start = index + 1 < placed.size() ? placed[index + 1].first_sample : count;
}

void workout_cursor::read_row()
{
    int values[series_reader::row_slots] = {};
    source.runs[run_index].get(row, values);
    const series_reader& reader = source.reader;
    raw_speed = reader.raw_speed(values);
    here.heart_rate = reader.heart_rate(values);
    here.speed = reader.metres_per_second(raw_speed);
    here.cadence = reader.cadence(values);
    here.altitude = reader.metres_high(reader.raw_altitude(values));
    here.power = reader.power(values);
    here.distance = reader.metres_covered(speed_sum, source.interval());
    here.elapsed = here.time - first_time;
    here.local_offset = source.has_times() ? offsets.offset_at(here.time) : 0;
}
