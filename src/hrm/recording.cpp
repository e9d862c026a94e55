// The lap table of a recording and the comparison of its [Params].
#include "recording.h"

#include <algorithm>
#include <cassert>
#include <cstring>

lap& lap_table::operator[](int index)
{
    assert(index >= 0 && index < max_laps);
    const auto position = static_cast<std::size_t>(index);
    if (position >= capacity)
        grow(position + 1);
    return laps[position];
}

const lap& lap_table::operator[](int index) const
{
    static const lap never_written{};
    const auto position = static_cast<std::size_t>(index);
    return position < capacity ? laps[position] : never_written;
}

void lap_table::grow(std::size_t needed)
{
    // A run may hold thousands of records with a few laps each, so the table
    // grows from the laps a recording has.
    const std::size_t larger = std::max(needed, std::min<std::size_t>(2 * capacity, max_laps));
    std::unique_ptr<lap[]> grown(new lap[larger]());
    std::copy(laps.get(), laps.get() + capacity, grown.get());
    laps = std::move(grown);
    capacity = larger;
}

namespace {

template <std::size_t N>
bool same_numbers(const int (&a)[N], const int (&b)[N])
{
    return std::equal(a, a + N, b);
}

// Texts compare up to their terminating zero: what a shorter text left
// behind past it is no part of the value.
bool same_text(const char* a, const char* b)
{
    return std::strncmp(a, b, short_text_width) == 0;
}

} // namespace

bool params::operator==(const params& other) const
{
    for (int i = 0; i < 3; ++i) {
        if (!same_text(timer[i], other.timer[i]))
            return false;
    }
    return version_no == other.version_no && monitor == other.monitor && same_text(smode, other.smode)
        && same_text(date_str, other.date_str) && same_text(starttime_str, other.starttime_str)
        && length == other.length && interval == other.interval && same_numbers(upper, other.upper)
        && same_numbers(lower, other.lower) && active_limit == other.active_limit && max_hr == other.max_hr
        && rest_hr == other.rest_hr && start_delay == other.start_delay && vo2max == other.vo2max
        && weight == other.weight;
}

bool holds_recording(const recording& candidate)
{
    return candidate.params.date_str[0] != '\0' || candidate.has_samples() || candidate.lap_count > 0;
}
