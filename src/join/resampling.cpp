#include "resampling.h"

#include <cstdint>
#include <limits>

namespace {

constexpr int shortest_interval = 1;
constexpr int longest_interval = 3600;
// The interval a monitor writes for rows of one heart beat each.
constexpr int beat_to_beat_interval = 238;

bool is_resamplable_interval(int interval)
{
    return interval >= shortest_interval && interval <= longest_interval && interval != beat_to_beat_interval;
}

// ceil(sample_count * from / to) for intervals within the limits, or a count
// above max_resampled_samples when the product does not fit in 64 bits: it
// would be at least 2^64 / 3600 then.
std::uint64_t resampled_count(std::uint64_t sample_count, int from_interval, int to_interval)
{
    const auto from = static_cast<std::uint64_t>(from_interval);
    const auto to = static_cast<std::uint64_t>(to_interval);
    if (sample_count > std::numeric_limits<std::uint64_t>::max() / from)
        return std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t product = sample_count * from;
    return product / to + (product % to != 0 ? 1 : 0);
}

// The count new samples of a list that is not empty, made by walking it
// once: sample j repeats the source sample floor(j * to / from), which never
// goes backwards and stays below the source's size.
sample_list resampled(const sample_list& samples, std::uint64_t count, int from_interval, int to_interval)
{
    const auto from = static_cast<std::uint64_t>(from_interval);
    const auto to = static_cast<std::uint64_t>(to_interval);
    sample_list result;
    auto source = samples.begin();
    std::uint64_t source_index = 0;
    sample current = *source;
    for (std::uint64_t j = 0; j < count; ++j) {
        const std::uint64_t wanted = j * to / from;
        if (source_index != wanted) {
            for (; source_index < wanted; ++source_index)
                ++source;
            current = *source;
        }
        result.append(current.col);
    }
    return result;
}

} // namespace

bool can_resample(std::size_t sample_count, int from_interval, int to_interval)
{
    return is_resamplable_interval(from_interval) && is_resamplable_interval(to_interval)
        && resampled_count(sample_count, from_interval, to_interval) <= max_resampled_samples;
}

bool resample(sample_list& samples, int from_interval, int to_interval)
{
    const std::size_t count = samples.size();
    if (!can_resample(count, from_interval, to_interval))
        return false;
    if (count != 0 && from_interval != to_interval)
        samples = resampled(samples, resampled_count(count, from_interval, to_interval), from_interval, to_interval);
    return true;
}
