#include "trip_totals.h"

#include <algorithm>

#include "int_text.h"

namespace {

enum trip_value : int {
    distance,
    ascent,
    total_time,
    average_altitude,
    maximum_altitude,
    average_speed,
    maximum_speed,
    odometer,
};

constexpr trip_value summed[] = {distance, ascent, total_time};
constexpr trip_value largest_of[] = {maximum_altitude, maximum_speed, odometer};
constexpr trip_value averaged[] = {average_altitude, average_speed};

} // namespace

bool carries_trip(const int (&trip)[trip_count])
{
    return std::any_of(trip, trip + trip_count, [](int value) { return value != 0; });
}

void trip_totals::add(const int (&trip)[trip_count])
{
    // An average covers its part's time; a negative time covers nothing.
    const wide weight = std::max(trip[total_time], 0);
    for (int i = 0; i < 3; ++i) {
        sums[i] = wrapping_add(sums[i], trip[summed[i]]);
        largest[i] = parts == 0 ? trip[largest_of[i]] : std::max(largest[i], trip[largest_of[i]]);
    }
    for (int i = 0; i < 2; ++i) {
        weighted_sums[i] += weight * trip[averaged[i]];
        plain_sums[i] += trip[averaged[i]];
    }
    time_sum += weight;
    ++parts;
}

void trip_totals::store(int (&trip)[trip_count]) const
{
    std::fill(trip, trip + trip_count, 0);
    if (parts == 0)
        return;
    for (int i = 0; i < 3; ++i) {
        trip[summed[i]] = sums[i];
        trip[largest_of[i]] = largest[i];
    }
    // Both kinds of mean lie between the smallest and the largest value, so
    // they fit; the divisions truncate toward zero.
    for (int i = 0; i < 2; ++i)
        trip[averaged[i]] = static_cast<int>(time_sum != 0 ? weighted_sums[i] / time_sum : plain_sums[i] / parts);
}
