#include "workout.h"

#include <algorithm>

#include "ordered_work.h"

workout::workout(
    const recording& joined_recording, const std::vector<joined_part>& parts, const workout_options& options)
    : joined(joined_recording)
    , joined_parts(parts)
    , zone(options.zone)
    , kind(sport_of(joined_recording, options.chosen_sport))
    , value_figures(options.value_figures)
    , reader(joined_recording)
    , line(joined_recording, parts, options.zone)
{
    collect_row_ranges();
    const std::vector<lap_span> spans = place_laps(joined, parts, line);
    set_laps(spans, sum_laps(spans, options.threads));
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

namespace {

// Blocks in a stretch that one thread sums: enough that handing a stretch to
// a thread costs little beside summing it, few enough that two threads share
// even a short workout.
constexpr std::size_t blocks_a_stretch = 16;

// Each thread sums a stretch at a time, and one more waits to be added up.
std::size_t stretch_slots(unsigned thread_count)
{
    return thread_count < 2 ? 1 : 2 * std::size_t{thread_count};
}

} // namespace

// The stretches are summed on several threads and added up in their order.
// Every sum is one of integers and every maximum a maximum, so the figures
// are the same bits whatever the number of threads.
std::vector<figure_sums> workout::sum_laps(const std::vector<lap_span>& spans, unsigned thread_count)
{
    const std::size_t stretch_samples = blocks_a_stretch * distance_block;
    const std::size_t stretch_count = (sample_count() + stretch_samples - 1) / stretch_samples;
    const unsigned threads = stretch_count < 2 ? 1 : thread_count;
    std::vector<stretch_sums> stretches(stretch_slots(threads));
    ordered_work work(threads, stretches.size());
    auto sum = [&](std::size_t stretch) { sum_stretch(spans, stretch, stretches[stretch % stretches.size()]); };
    std::vector<figure_sums> sums(spans.size());
    long long speed_sum = 0;
    auto add = [&](std::size_t stretch) { add_stretch(stretches[stretch % stretches.size()], sums, speed_sum); };
    block_speed_sums.reserve((sample_count() + distance_block - 1) / distance_block);
    work.perform(stretch_count, sum, add);
    return sums;
}

// The samples are summed in pieces that lie within one lap and one block,
// so that the loop over the rows of a piece checks neither.
void workout::sum_stretch(const std::vector<lap_span>& spans, std::size_t stretch, stretch_sums& sums) const
{
    const std::size_t first = stretch * blocks_a_stretch * distance_block;
    const std::size_t end = std::min(sample_count(), first + blocks_a_stretch * distance_block);
    std::size_t lap = 0;
    while (spans[lap].end_sample <= first)
        ++lap;
    sums.first_lap = lap;
    sums.laps.assign(1, figure_sums{});
    sums.block_speeds.clear();
    for (std::size_t block_start = first; block_start < end; block_start += distance_block) {
        const std::size_t block_end = std::min(end, block_start + distance_block);
        long long block_speed = 0;
        for (std::size_t at = block_start; at < block_end;) {
            while (spans[lap].end_sample <= at)
                ++lap;
            if (sums.laps.size() <= lap - sums.first_lap)
                sums.laps.resize(lap - sums.first_lap + 1);
            figure_sums& lap_sums = sums.laps[lap - sums.first_lap];
            const std::size_t piece_end = std::min(block_end, spans[lap].end_sample);
            const long long speed_sum_before = lap_sums.speed_sum;
            add_samples(at, piece_end, lap_sums);
            block_speed += lap_sums.speed_sum - speed_sum_before;
            at = piece_end;
        }
        sums.block_speeds.push_back(block_speed);
    }
}

void workout::add_stretch(const stretch_sums& stretch, std::vector<figure_sums>& sums, long long& speed_sum)
{
    for (std::size_t i = 0; i < stretch.laps.size(); ++i)
        sums[stretch.first_lap + i].add(stretch.laps[i]);
    for (const long long block_speed : stretch.block_speeds) {
        block_speed_sums.push_back(speed_sum);
        speed_sum += block_speed;
    }
}

void workout::add_samples(std::size_t first, std::size_t end, figure_sums& sums) const
{
    for (std::size_t r = range_holding(first); first < end; ++r) {
        const std::size_t first_row = first - range_starts[r];
        const std::size_t end_row = std::min(row_ranges[r].size(), end - range_starts[r]);
        if (value_figures)
            sums.add_rows(row_ranges[r], first_row, end_row, reader);
        else
            sums.add_speeds(row_ranges[r], first_row, end_row, reader);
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
        lap.figures = figures_of(sums[i]);
        lap.figures.first_sample = spans[i].first_sample;
        lap.figures.end_sample = spans[i].end_sample;
        place_figures(lap.figures);
        workout_laps.push_back(lap);
        all.add(sums[i]);
    }
    session_figures = figures_of(all);
    session_figures.end_sample = sample_count();
    place_figures(session_figures);
}

workout_figures workout::figures_of(const figure_sums& sums) const
{
    return value_figures ? value_figures_of(sums, reader, interval()) : distance_figures_of(sums, reader, interval());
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
    for (std::size_t r = range_holding(at); at < index; ++r) {
        const sample_list::row_range& range = row_ranges[r];
        const std::size_t first_row = at - range_starts[r];
        const std::size_t rows = std::min(range.size() - first_row, index - at);
        range.visit(
            first_row, first_row + rows, [&](const auto* values) { sum += std::max(reader.raw_speed(values), 0); });
        at += rows;
    }
    return sum;
}

std::size_t workout::range_holding(std::size_t sample) const
{
    const auto after = std::upper_bound(range_starts.begin(), range_starts.end(), sample);
    return static_cast<std::size_t>(after - range_starts.begin()) - 1;
}
