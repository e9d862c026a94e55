#include "workout.h"

#include <algorithm>

workout::workout(
    const recording& joined_recording, const std::vector<joined_part>& parts, const workout_options& options)
    : joined(joined_recording)
    , joined_parts(parts)
    , zone(options.zone)
    , kind(sport_of(joined_recording, options.chosen_sport))
    , reader(joined_recording)
    , line(joined_recording, parts, options.zone)
{
    collect_row_ranges();
    const std::vector<lap_span> spans = place_laps(joined, parts, line);
    set_laps(spans, sum_laps(spans));
}

int workout::local_offset_at(long long utc_seconds) const
{
    return has_times() ? zone.offset_at_instant(utc_seconds) : 0;
}

void workout::collect_row_ranges()
{
    std::size_t start = 0;
    joined.hrdata.for_each_row_range([this, &start](const sample_list::row_range& range) {
        if (range.size() == 0)
            return;
        row_ranges.push_back(range);
        range_starts.push_back(start);
        start += range.size();
    });
}

// The samples are summed in pieces that lie within one lap and one block,
// so that the loop over the rows of a piece checks neither.
std::vector<figure_sums> workout::sum_laps(const std::vector<lap_span>& spans)
{
    std::vector<figure_sums> sums(spans.size());
    const std::size_t count = sample_count();
    std::size_t lap = 0;
    long long speed_sum = 0;
    for (std::size_t block_start = 0; block_start < count; block_start += distance_block) {
        block_speed_sums.push_back(speed_sum);
        const std::size_t block_end = std::min(count, block_start + distance_block);
        for (std::size_t at = block_start; at < block_end;) {
            while (spans[lap].end_sample <= at)
                ++lap;
            const std::size_t piece_end = std::min(block_end, spans[lap].end_sample);
            const long long speed_sum_before = sums[lap].speed_sum;
            add_samples(at, piece_end, sums[lap]);
            speed_sum += sums[lap].speed_sum - speed_sum_before;
            at = piece_end;
        }
    }
    return sums;
}

void workout::add_samples(std::size_t first, std::size_t end, figure_sums& sums) const
{
    for (std::size_t r = range_holding(first); first < end; ++r) {
        const std::size_t first_row = first - range_starts[r];
        const std::size_t end_row = std::min(row_ranges[r].size(), end - range_starts[r]);
        sums.add_rows(row_ranges[r], first_row, end_row, reader);
        first = range_starts[r] + end_row;
    }
}

void workout::set_laps(const std::vector<lap_span>& spans, const std::vector<figure_sums>& sums)
{
    figure_sums all;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        workout_lap lap;
        lap.table_lap = spans[i].table_lap;
        lap.ends_at = spans[i].ends_at;
        lap.figures = value_figures_of(sums[i], reader, interval());
        lap.figures.first_sample = spans[i].first_sample;
        lap.figures.end_sample = spans[i].end_sample;
        place_figures(lap.figures);
        workout_laps.push_back(lap);
        all.add(sums[i]);
    }
    session_figures = value_figures_of(all, reader, interval());
    session_figures.end_sample = sample_count();
    place_figures(session_figures);
}

// The timer stops at the last sample before a pause and starts again at the
// first after it, so the part of each pause that lies within the span of
// these figures does not count; a lap that ends at a pause loses the
// interval after its last sample, and the laps' timers add up to the
// session's.
void workout::place_figures(workout_figures& figures) const
{
    const std::size_t first = figures.first_sample;
    const std::size_t end = figures.end_sample;
    if (first == end) {
        figures.start_time = first == 0 ? (sample_count() == 0 ? 0 : time_of(0)) : time_of(first - 1) + interval();
        return;
    }
    figures.start_time = time_of(first);
    figures.elapsed = time_of(end - 1) - figures.start_time + interval();
    figures.timer = figures.elapsed;
    const long long span_end = figures.start_time + figures.elapsed;
    for (const workout_pause& pause : pauses()) {
        const long long stopped = std::max(pause.stopped, figures.start_time);
        const long long resumed = std::min(pause.resumed, span_end);
        if (resumed > stopped)
            figures.timer -= resumed - stopped;
    }
}

long long workout::speed_sum_before(std::size_t index) const
{
    if (!series().speed || index == 0)
        return 0;
    const std::size_t block = std::min(index / distance_block, block_speed_sums.size() - 1);
    long long sum = block_speed_sums[block];
    std::size_t at = block * distance_block;
    int values[series_reader::row_slots] = {};
    for (std::size_t r = range_holding(at); at < index; ++r) {
        const sample_list::row_range& range = row_ranges[r];
        const std::size_t first_row = at - range_starts[r];
        const std::size_t rows = std::min(range.size() - first_row, index - at);
        for (std::size_t row = first_row; row < first_row + rows; ++row) {
            range.get(row, values);
            sum += std::max(reader.raw_speed(values), 0);
        }
        at += rows;
    }
    return sum;
}

std::size_t workout::range_holding(std::size_t sample) const
{
    const auto after = std::upper_bound(range_starts.begin(), range_starts.end(), sample);
    return static_cast<std::size_t>(after - range_starts.begin()) - 1;
}
