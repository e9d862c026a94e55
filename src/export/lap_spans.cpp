#include "lap_spans.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "civil_time.h"

namespace {

// The join moved each part's lap times on by the summed lengths of the parts
// before it, in 32-bit arithmetic that wraps; taking the same sum off again
// gives each lap time exactly as its part had it.
std::vector<int> lap_time_shifts(const std::vector<joined_part>& parts)
{
    std::vector<int> shifts;
    unsigned shift = 0;
    for (const joined_part& part : parts) {
        shifts.push_back(static_cast<int>(shift));
        shift += static_cast<unsigned>(part.length);
    }
    return shifts;
}

int own_lap_time(int joined_time, int shift)
{
    return static_cast<int>(static_cast<unsigned>(joined_time) - static_cast<unsigned>(shift));
}

// The laps of a part within the joined table.
void table_range_of(const joined_part& part, int table_laps, int& first, int& end)
{
    first = std::clamp(part.first_lap, 0, table_laps);
    const long long last = static_cast<long long>(part.first_lap) + part.lap_count;
    end = static_cast<int>(std::clamp<long long>(last, first, table_laps));
}

// The first part with samples begins the workout: a join marker before it,
// after parts without samples, joins it to nothing and is left out.
void append_laps_of(const recording& joined, const joined_part& part, const placed_part& placed, int shift,
    std::optional<long long> marker_end, std::vector<lap_span>& spans)
{
    int first = 0;
    int end = 0;
    table_range_of(part, joined.lap_count, first, end);
    for (int k = first; k < end; ++k) {
        const bool marker = placed.part > 0 && k == part.first_lap;
        if (marker && !marker_end)
            continue;
        lap_span span;
        span.table_lap = k;
        span.ends_at =
            marker ? *marker_end : placed.first_time + floor_divide(own_lap_time(joined.laps[k].time, shift), 10);
        spans.push_back(span);
    }
}

void give_samples_to(std::vector<lap_span>& spans, const timeline& line)
{
    long long latest_end = LLONG_MIN;
    std::size_t taken = 0;
    for (lap_span& span : spans) {
        latest_end = std::max(latest_end, span.ends_at);
        span.ends_at = latest_end;
        span.first_sample = taken;
        taken = line.samples_until(latest_end);
        span.end_sample = taken;
    }
    if (taken < line.sample_count()) {
        lap_span rest;
        rest.ends_at = line.time_of(line.sample_count() - 1);
        rest.first_sample = taken;
        rest.end_sample = line.sample_count();
        spans.push_back(rest);
    }
}

} // namespace

std::vector<lap_span> place_laps(const recording& joined, const std::vector<joined_part>& parts, const timeline& line)
{
    const std::vector<int> shifts = lap_time_shifts(parts);
    std::vector<lap_span> spans;
    for (std::size_t i = 0; i < line.placed().size(); ++i) {
        const placed_part& placed = line.placed()[i];
        const std::optional<long long> marker_end =
            i == 0 ? std::nullopt : std::optional<long long>(line.time_of(placed.first_sample - 1));
        append_laps_of(joined, parts[placed.part], placed, shifts[placed.part], marker_end, spans);
    }
    give_samples_to(spans, line);
    return spans;
}
