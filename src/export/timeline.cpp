/*
 * Puts the joined samples on one UTC time line. The constructor gives each part with samples a run
 * of consecutive sample indices, clipped to the joined recording's count. It then decides whether
 * the line has times at all, and either counts from 0 or reads each part's start in the zone,
 * recording a pause wherever a gap opens. time_of and samples_until binary-search the placed
 * parts, whose first_sample and first_time both rise in order.
 */
#include "timeline.h"

#include <algorithm>

#include "calendar.h"
#include "civil_time.h"

namespace {

// Interval=238 marks beat-to-beat rows, which are not samples in time.
constexpr int beat_to_beat_interval = 238;
// Intervals outside 1 to this many seconds are not taken as time between samples.
constexpr int longest_interval = 3600;

bool is_time_between_samples(int interval)
{
    return interval >= 1 && interval <= longest_interval && interval != beat_to_beat_interval;
}

// A part taken at another interval than the joined one and not resampled to
// it has rows that do not stand one joined interval apart.
bool samples_have_times(const joined_part& part, int joined_interval)
{
    return part.interval == joined_interval || part.resampled;
}

// The instant start_instant gives for the local 1970-01-01 00:00; clock_start_of subtracts it so
// each start is counted from that date.
long long instant_of_1970()
{
    long long instant = 0;
    start_instant("19700101", 0, instant);
    return instant;
}

// The part's start on its own clock, in whole seconds from 1970-01-01 00:00
// of that clock; false when its date cannot be read.
bool clock_start_of(const joined_part& part, long long& clock_seconds)
{
    // Static, so it is computed once on the first call.
    static const long long epoch = instant_of_1970();
    long long instant = 0;
    if (!start_instant(part.date.c_str(), part.start_tenths, instant))
        return false;
    // Floors rather than truncates, so a start 15 tenths before the epoch becomes -2 s, not -1.
    clock_seconds = floor_divide(instant - epoch, 10);
    return true;
}

// Placed parts always hold at least one sample, so sample_count - 1 never wraps; first_time 1000,
// 5 samples, step 2 gives 1008.
long long last_time_of(const placed_part& placed, int step)
{
    return placed.first_time + static_cast<long long>(placed.sample_count - 1) * step;
}

} // namespace

timeline::timeline(const recording& joined, const std::vector<joined_part>& parts, const time_zone& zone)
{
    const std::size_t joined_samples = joined.hrdata.size();
    // With 100 joined samples and two parts of 60, the second part is clipped to 40 and any later
    // parts are left out.
    for (std::size_t p = 0; p < parts.size() && count < joined_samples; ++p) {
        const std::size_t samples = std::min(parts[p].sample_count, joined_samples - count);
        if (samples == 0)
            continue;
        placed_part placed;
        placed.part = p;
        placed.first_sample = count;
        placed.sample_count = samples;
        parts_placed.push_back(placed);
        count += samples;
    }
    find_part_without_times(joined, parts);
    step = is_time_between_samples(joined.params.interval) ? joined.params.interval : 1;
    if (untimed)
        place_without_times();
    else
        place_in_zone(parts, zone);
}

void timeline::find_part_without_times(const recording& joined, const std::vector<joined_part>& parts)
{
    if (parts_placed.empty())
        return;
    const int joined_interval = joined.params.interval;
    if (!is_time_between_samples(joined_interval)) {
        untimed = parts_placed.front().part;
        return;
    }
    long long ignored = 0;
    // Only the first part's date decides this; a later part with an unreadable date is placed one
    // interval after the part before it.
    if (!clock_start_of(parts[parts_placed.front().part], ignored)) {
        untimed = parts_placed.front().part;
        return;
    }
    for (const placed_part& placed : parts_placed) {
        if (!samples_have_times(parts[placed.part], joined_interval)) {
            untimed = placed.part;
            return;
        }
    }
}

void timeline::place_without_times()
{
    for (placed_part& placed : parts_placed)
        placed.first_time = static_cast<long long>(placed.first_sample) * step;
}

void timeline::place_in_zone(const std::vector<joined_part>& parts, const time_zone& zone)
{
    // Asking the machine's zone costs microseconds, which a season of
    // thousands of parts would notice.
    zone_offset_cache offsets(zone);
    const placed_part* before = nullptr;
    for (placed_part& placed : parts_placed) {
        long long start = 0;
        const bool readable = clock_start_of(parts[placed.part], start);
        if (readable)
            start -= offsets.offset_at_local_time(start);
        if (before == nullptr) {
            placed.first_time = start;
        } else {
            const long long previous_last = last_time_of(*before, step);
            // With previous_last 1000 and step 1, a start of 1005 opens a pause from 1000 to 1005,
            // while 1001 or an overlapping 990 continues at 1001.
            placed.after_pause = readable && start - previous_last > step;
            placed.first_time = placed.after_pause ? start : previous_last + step;
            if (placed.after_pause)
                pauses_between.push_back({placed.part, placed.first_sample, previous_last, start});
        }
        before = &placed;
    }
}

long long timeline::time_of(std::size_t sample) const
{
    if (parts_placed.empty())
        return static_cast<long long>(sample) * step;
    // The last part whose first_sample is at or below sample holds it. The first part starts at
    // sample 0, so begin is only returned on an empty search.
    auto after = std::upper_bound(parts_placed.begin(), parts_placed.end(), sample,
        [](std::size_t index, const placed_part& placed) { return index < placed.first_sample; });
    const placed_part& placed = after == parts_placed.begin() ? *after : *(after - 1);
    return placed.first_time + static_cast<long long>(sample - placed.first_sample) * step;
}

std::size_t timeline::samples_until(long long time) const
{
    auto after = std::upper_bound(parts_placed.begin(), parts_placed.end(), time,
        [](long long moment, const placed_part& placed) { return moment < placed.first_time; });
    if (after == parts_placed.begin())
        return 0;
    const placed_part& placed = *(after - 1);
    // With first_sample 10, first_time 1000, step 2, 5 samples and time 1005: 2 whole steps give
    // samples 10 to 12, so 13 is returned. A time inside the following pause is capped at the
    // part's 5 samples.
    const long long whole_steps = (time - placed.first_time) / step;
    const std::size_t at_or_before =
        static_cast<std::size_t>(std::min<long long>(whole_steps + 1, static_cast<long long>(placed.sample_count)));
    return placed.first_sample + at_or_before;
}
