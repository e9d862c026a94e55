/*
 * Converts the speed and altitude of samples and laps, and the distance, height and speed values
 * of a trip, between metric and imperial by exact fractions, each value rounded on its own through
 * scaled. unit_change_for picks the direction from the two SModes, and convert_part_units applies
 * it to a whole part. conversion_changes_values checks the same values without writing them, so it
 * has to be asked before the part is converted. Both find sample columns through the part's own
 * SMode, not the joined one.
 */
#include "unit_conversion.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "hrm_layout.h"

namespace {

// 1 mi = 1.609344 km and 1 ft = 0.3048 m, as exact fractions.
struct factor {
    long long numerator;
    long long denominator;
};
constexpr factor km_per_mile{1609344, 1000000};
constexpr factor m_per_foot{3048, 10000};

// Where a lap keeps its speed and altitude: the 4th and 6th values of its
// second [IntTimes] row.
constexpr int lap_speed = inttimes_rows[1].first + 3;
constexpr int lap_altitude = inttimes_rows[1].first + 5;

// The [Trip] values measured in distance or speed, and those in height.
constexpr int trip_distances[] = {0, 5, 6, 7}; // distance, average and maximum speed, odometer
constexpr int trip_heights[] = {1, 3, 4};      // ascent, average and maximum altitude

// value * numerator / denominator, rounded half away from zero. The largest
// product, 2^31 * 1609344, stays far below the range of long long.
int scaled(int value, long long numerator, long long denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    // Adding half the denominator before dividing rounds halves up, and working on the magnitude
    // makes negative halves go away from zero too. Example: 5 mi with km_per_mile gives product
    // 8046720 and magnitude (16093440 + 1000000) / 2000000 = 8 km.
    const long long magnitude = (2 * std::llabs(product) + denominator) / (2 * denominator);
    const long long rounded = product < 0 ? -magnitude : magnitude;
    // Going to metric multiplies by up to 1.609, so a value near the int limits can leave the
    // range of int; the clamp keeps it at INT_MIN or INT_MAX.
    return static_cast<int>(std::clamp<long long>(rounded, INT_MIN, INT_MAX));
}

int convert(int value, factor metric_per_imperial, unit_change change)
{
    switch (change) {
    case unit_change::to_imperial:
        // Going to imperial divides by the metric-per-imperial factor, hence the swapped terms.
        // Example: 10 m gives 10 * 10000 / 3048 ≈ 32.8, rounded to 33 ft.
        return scaled(value, metric_per_imperial.denominator, metric_per_imperial.numerator);
    case unit_change::to_metric:
        return scaled(value, metric_per_imperial.numerator, metric_per_imperial.denominator);
    case unit_change::none:
        // With no change the value is returned as it is, without rounding.
        break;
    }
    return value;
}

// The column of this kind in the part's rows, or -1 when it has none.
int column_of(const smode_info& part_smode, column_kind kind)
{
    return has_column(part_smode, kind) ? column_index(part_smode, kind) : -1;
}

bool distance_changes(int value, unit_change change)
{
    // A value counts as changed only when its rounded conversion differs from it, so 0 never
    // counts.
    return convert_distance(value, change) != value;
}

bool height_changes(int value, unit_change change)
{
    return convert_height(value, change) != value;
}

bool sample_values_change(const sample_list& samples, const smode_info& part_smode, unit_change change)
{
    const int speed_column = column_of(part_smode, speed);
    const int altitude_column = column_of(part_smode, altitude);
    // With neither a speed nor an altitude column no sample value can change, so the rows are not
    // walked.
    if (speed_column < 0 && altitude_column < 0)
        return false;
    for (const sample& values : samples) {
        // Returns at the first changed value, so the walk can end early.
        if ((speed_column >= 0 && distance_changes(values.col[speed_column], change))
            || (altitude_column >= 0 && height_changes(values.col[altitude_column], change)))
            return true;
    }
    return false;
}

bool lap_values_change(const recording& part, unit_change change)
{
    // Only the first lap_count laps are looked at, as convert_part_units converts only those.
    for (int i = 0; i < part.lap_count; ++i) {
        const int* values = part.laps[i].values;
        if (distance_changes(values[lap_speed], change) || height_changes(values[lap_altitude], change))
            return true;
    }
    return false;
}

bool trip_values_change(const int (&trip)[trip_count], unit_change change)
{
    for (const int i : trip_distances) {
        if (distance_changes(trip[i], change))
            return true;
    }
    for (const int i : trip_heights) {
        if (height_changes(trip[i], change))
            return true;
    }
    return false;
}

} // namespace

unit_change unit_change_for(const smode_info& part_smode, const smode_info& first_smode, bool part_columns_known)
{
    // An unknown SMode or unknown columns leaves every value alone, because the speed and altitude
    // columns could not be found.
    if (!part_smode.known || !first_smode.known || !part_columns_known || part_smode.units == first_smode.units)
        return unit_change::none;
    // The first part's units decide the direction: '1' there leads to imperial, and any other
    // differing value leads to metric.
    return first_smode.units == '1' ? unit_change::to_imperial : unit_change::to_metric;
}

int convert_distance(int value, unit_change change)
{
    return convert(value, km_per_mile, change);
}

int convert_height(int value, unit_change change)
{
    return convert(value, m_per_foot, change);
}

void convert_sample_units(sample_list& samples, const smode_info& part_smode, unit_change change)
{
    const int speed_column = column_of(part_smode, speed);
    const int altitude_column = column_of(part_smode, altitude);
    // Returns before rewriting any row when nothing would change, so rows are not touched for no
    // effect.
    if (change == unit_change::none || (speed_column < 0 && altitude_column < 0))
        return;
    samples.rewrite_rows([&](int* values) {
        if (speed_column >= 0)
            values[speed_column] = convert_distance(values[speed_column], change);
        if (altitude_column >= 0)
            values[altitude_column] = convert_height(values[altitude_column], change);
    });
}

void convert_lap_units(lap& part_lap, unit_change change)
{
    part_lap.values[lap_speed] = convert_distance(part_lap.values[lap_speed], change);
    part_lap.values[lap_altitude] = convert_height(part_lap.values[lap_altitude], change);
}

void convert_trip_units(int (&trip)[trip_count], unit_change change)
{
    for (const int i : trip_distances)
        trip[i] = convert_distance(trip[i], change);
    for (const int i : trip_heights)
        trip[i] = convert_height(trip[i], change);
}

void convert_part_units(recording& part, const part_unit_change& units)
{
    // Returns before any walk; units.part_smode must describe this part's rows, since it locates
    // the columns.
    if (units.change == unit_change::none)
        return;
    convert_sample_units(part.hrdata, units.part_smode, units.change);
    for (int i = 0; i < part.lap_count; ++i)
        convert_lap_units(part.laps[i], units.change);
    convert_trip_units(part.trip, units.change);
}

bool conversion_changes_values(const recording& part, const part_unit_change& units)
{
    if (units.change == unit_change::none)
        return false;
    // The sample rows, checked one by one, come last; || stops at the first group that changes.
    return trip_values_change(part.trip, units.change) || lap_values_change(part, units.change)
        || sample_values_change(part.hrdata, units.part_smode, units.change);
}
