// Bringing a later recording to the units and the sampling interval of the
// first: conversions at their halves and at the limits of int, the values of
// samples, laps and [Trip] that change and those that stay, and resampling up,
// down, at ratios that are not whole and up to the size limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "resampling.h"
#include "unit_conversion.h"

namespace {

using row = std::array<int, sample_columns>;

std::vector<row> rows_of(const sample_list& samples)
{
    std::vector<row> rows;
    for (const sample& s : samples) {
        row values;
        std::copy(s.col, s.col + sample_columns, values.begin());
        rows.push_back(values);
    }
    return rows;
}

sample_list list_of(const std::vector<row>& rows)
{
    sample_list samples;
    for (const row& values : rows)
        samples.append(values.data());
    return samples;
}

// count rows, each with its index in column 0. From row 20 on, column 5 holds
// a negative value, so that the list has chunks of both widths.
std::vector<row> indexed_rows(int count)
{
    std::vector<row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({i, 1000 + i, 2 * i, 65535, INT_MAX - i, i < 20 ? 7 : INT_MIN + i});
    return rows;
}

TEST(unit_conversion, rounds_halves_away_from_zero_and_stays_within_int)
{
    using convert_function = int (*)(int, unit_change);
    struct conversion {
        convert_function convert;
        unit_change change;
        int value;
        int expected;
    };
    constexpr auto metric = unit_change::to_metric;
    constexpr auto imperial = unit_change::to_imperial;
    const conversion cases[] = {
        // mi to km: never exactly half (the factor's denominator is odd), so
        // the nearest on either side: 809.500032 and 24336.499968.
        {convert_distance, metric, 0, 0},
        {convert_distance, metric, 1, 2},
        {convert_distance, metric, 10, 16},
        {convert_distance, metric, 503, 810},
        {convert_distance, metric, 15122, 24336},
        {convert_distance, metric, -503, -810},
        {convert_distance, metric, -15122, -24336},
        {convert_distance, metric, 1334384474, INT_MAX}, // 2147483646.93
        {convert_distance, metric, 1334384475, INT_MAX}, // 2147483648.53
        {convert_distance, metric, -1334384474, -INT_MAX},
        {convert_distance, metric, -1334384475, INT_MIN},
        {convert_distance, metric, INT_MAX, INT_MAX},
        {convert_distance, metric, INT_MIN, INT_MIN},
        // km to mi: 12573 km is exactly 7812.5 mi.
        {convert_distance, imperial, 2, 1},
        {convert_distance, imperial, 300, 186},
        {convert_distance, imperial, 12572, 7812},
        {convert_distance, imperial, 12573, 7813},
        {convert_distance, imperial, -12573, -7813},
        {convert_distance, imperial, INT_MAX, 1334384474},
        {convert_distance, imperial, INT_MIN, -1334384475},
        // m to ft: never exactly half; 239.5013 and 1010.4987.
        {convert_height, imperial, 100, 328},
        {convert_height, imperial, 73, 240},
        {convert_height, imperial, 308, 1010},
        {convert_height, imperial, -73, -240},
        {convert_height, imperial, -308, -1010},
        {convert_height, imperial, 654553015, 2147483645},
        {convert_height, imperial, 654553016, INT_MAX},
        {convert_height, imperial, -654553016, INT_MIN},
        {convert_height, imperial, INT_MAX, INT_MAX},
        {convert_height, imperial, INT_MIN, INT_MIN},
        // ft to m: 625 ft is exactly 190.5 m.
        {convert_height, metric, 1000, 305},
        {convert_height, metric, 625, 191},
        {convert_height, metric, -625, -191},
        {convert_height, metric, INT_MAX, 654553016},
        {convert_height, metric, INT_MIN, -654553016},
        // No change leaves every value.
        {convert_distance, unit_change::none, INT_MIN, INT_MIN},
        {convert_height, unit_change::none, 12573, 12573},
    };
    for (const conversion& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.convert == convert_distance ? "distance " : "height ") << c.value
                                        << " change " << static_cast<int>(c.change));
        EXPECT_EQ(c.convert(c.value, c.change), c.expected);
    }
}

TEST(unit_conversion, changes_only_when_both_units_are_known_and_differ)
{
    struct units_case {
        const char* part;
        const char* first;
        bool part_columns_known;
        unit_change expected;
    };
    const units_case cases[] = {
        {"10100001", "10100000", true, unit_change::to_metric},
        {"10100000", "11110001", true, unit_change::to_imperial},
        {"10100001", "00000001", true, unit_change::none},
        {"10100001", "10100000", false, unit_change::none},
        {"1010000", "10100001", true, unit_change::none}, // too short to be known
        {"10100000", "1010x001", true, unit_change::none},
    };
    for (const units_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << " after " << c.first);
        EXPECT_EQ(unit_change_for(read_smode(c.part), read_smode(c.first), c.part_columns_known), c.expected);
    }
}

TEST(unit_conversion, samples_change_in_the_speed_and_altitude_columns_their_smode_gives)
{
    struct columns_case {
        const char* smode;
        int speed_column; // -1: none
        int altitude_column;
    };
    const columns_case cases[] = {
        {"10100000", 1, 2},
        {"11110000", 1, 3},
        {"00111100", -1, 1},
        {"10011100", 1, -1},
        {"01010000", -1, -1},
    };
    // 40 rows span chunks; negative altitudes and speeds too.
    std::vector<row> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({140 + i, 300 + i, 100 - 10 * i, 12573 - i, -625 + i, 503 * i});
    for (const columns_case& c : cases) {
        SCOPED_TRACE(c.smode);
        sample_list samples = list_of(rows);
        convert_sample_units(samples, read_smode(c.smode), unit_change::to_imperial);
        const std::vector<row> converted = rows_of(samples);
        ASSERT_EQ(converted.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            row expected = rows[i];
            if (c.speed_column >= 0)
                expected[c.speed_column] = convert_distance(expected[c.speed_column], unit_change::to_imperial);
            if (c.altitude_column >= 0)
                expected[c.altitude_column] = convert_height(expected[c.altitude_column], unit_change::to_imperial);
            EXPECT_EQ(converted[i], expected) << "row " << i;
        }
    }
}

TEST(unit_conversion, laps_change_only_their_speed_and_altitude)
{
    lap part_lap{};
    part_lap.time = 36000;
    for (int i = 0; i < lap_value_count; ++i)
        part_lap.values[i] = 100 * (i + 1);
    lap expected = part_lap;
    // The second [IntTimes] row is values[4] to values[9]; speed is its 4th
    // value, altitude its 6th.
    expected.values[7] = 497;  // 80.0 km/h in 0.1 mph
    expected.values[9] = 3281; // 1000 m in ft
    convert_lap_units(part_lap, unit_change::to_imperial);
    EXPECT_EQ(part_lap.time, expected.time);
    for (int i = 0; i < lap_value_count; ++i)
        EXPECT_EQ(part_lap.values[i], expected.values[i]) << "value " << i;
}

TEST(unit_conversion, trip_changes_distances_heights_and_speeds_but_not_its_time)
{
    int trip[trip_count] = {100, 200, 36000, 300, 400, 500, 600, 700};
    convert_trip_units(trip, unit_change::to_metric);
    const int expected[trip_count] = {161, 61, 36000, 91, 122, 805, 966, 1127};
    for (int i = 0; i < trip_count; ++i)
        EXPECT_EQ(trip[i], expected[i]) << "value " << i + 1;
}

TEST(resampling, sample_j_takes_the_last_sample_at_or_before_its_time)
{
    struct resampling_case {
        int count;
        int from;
        int to;
        std::vector<int> expected; // the source index of each new sample
    };
    const resampling_case cases[] = {
        {3, 15, 5, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {8, 2, 5, {0, 2, 5, 7}},
        {7, 5, 15, {0, 3, 6}},
        {6, 5, 15, {0, 3}},
        {4, 15, 10, {0, 0, 1, 2, 2, 3}},
        {1, 15, 5, {0, 0, 0}},
        {1, 5, 15, {0}},
        {3601, 1, 3600, {0, 3600}},
        {0, 15, 5, {}},
    };
    for (const resampling_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " samples from " << c.from << " s to " << c.to << " s");
        const std::vector<row> source = indexed_rows(c.count);
        sample_list samples = list_of(source);
        ASSERT_TRUE(resample(samples, c.from, c.to));
        std::vector<row> expected;
        for (const int index : c.expected)
            expected.push_back(source[static_cast<std::size_t>(index)]);
        EXPECT_EQ(rows_of(samples), expected);
    }
}

// Thousands of samples in chunks of both widths, walked up and down.
TEST(resampling, long_recordings_keep_every_value_of_their_samples)
{
    const std::vector<row> source = indexed_rows(5000);
    for (const auto& [from, to] : {std::pair{3, 2}, std::pair{2, 3}}) {
        sample_list samples = list_of(source);
        ASSERT_TRUE(resample(samples, from, to));
        const std::vector<row> resampled = rows_of(samples);
        ASSERT_EQ(resampled.size(), static_cast<std::size_t>((5000 * from + to - 1) / to));
        for (std::size_t j = 0; j < resampled.size(); ++j)
            ASSERT_EQ(resampled[j], source[j * to / from]) << "sample " << j;
    }
}

TEST(resampling, refuses_beat_to_beat_rows_and_intervals_out_of_range)
{
    struct interval_case {
        int from;
        int to;
        bool accepted;
    };
    const interval_case cases[] = {
        {238, 5, false},
        {5, 238, false},
        {0, 5, false},
        {5, 0, false},
        {-5, 5, false},
        {3601, 5, false},
        {5, 3601, false},
        {1, 3600, true},
        {3600, 1, true},
        {237, 239, true},
    };
    const std::vector<row> source = indexed_rows(10);
    for (const interval_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " s to " << c.to << " s");
        EXPECT_EQ(can_resample(source.size(), c.from, c.to), c.accepted);
        sample_list samples = list_of(source);
        EXPECT_EQ(resample(samples, c.from, c.to), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(rows_of(samples), source);
        }
    }
}

TEST(resampling, holds_at_most_two_to_the_24_samples_after)
{
    struct size_case {
        std::size_t count;
        int from;
        int to;
        bool accepted;
    };
    constexpr std::size_t limit = std::size_t{1} << 24;
    const size_case cases[] = {
        {limit / 2, 2, 1, true},                               // exactly the limit
        {limit / 2 + 1, 2, 1, false},                          // two past
        {11184811, 3, 2, false},                               // 16777216.5 makes one past
        {11184810, 3, 2, true}, {limit * 3600, 1, 3600, true}, // many samples down to the limit
        {limit * 3600 + 1, 1, 3600, false},                    // a part of a sample is a sample
        {SIZE_MAX, 3600, 1, false},                            // count times interval overflows
        {SIZE_MAX, 1, 3600, false},                            // and so must rounding up
    };
    for (const size_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " samples from " << c.from << " s to " << c.to << " s");
        EXPECT_EQ(can_resample(c.count, c.from, c.to), c.accepted);
    }
}

} // namespace
