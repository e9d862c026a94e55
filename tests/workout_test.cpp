// The joined workout as the writers of other formats take it: the parts on a
// real time line with their pauses, values in SI units, the distance, the
// laps and their figures, the time zones and the refusals. Each joined
// recording is built by hand the way the join builds one, with the facts
// about its parts beside it; every expected figure is worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "export_refusal.h"
#include "joined_recording.h"
#include "time_text.h"
#include "workout.h"
#include "workout_cursor.h"
#include "zone_environment.h"

namespace {

using row = sample_row;

// Walks a cursor from sample 0 until it reports the end and keeps every sample it read, so the
// tests can compare a cursor started part way through with one that walked there.
std::vector<workout_sample> samples_of(const workout& w)
{
    std::vector<workout_sample> samples;
    for (workout_cursor cursor(w, 0); !cursor.at_end(); cursor.next())
        samples.push_back(cursor.sample());
    return samples;
}

// With the fixed zone of the tests, one hour east of UTC, 10:00 on
// 2024-03-16 is 09:00 UTC.
constexpr long long ten_o_clock = day_2024_03_16 + 9 * hour;

// Each case adds a three-sample second part after the same five-sample first part, 5 s apart. The
// second part either starts one interval after the first part's last sample or after a pause. A
// start that overlaps, or that has a wrong clock or an unreadable date, is placed one interval on,
// at 10:00:25. For example, 10:05:00 gives a pause from 10:00:20 of 280 s. 10:00:26 gives 6 s.
TEST(workout_timeline, parts_follow_each_other_or_a_pause)
{
    struct placing_case {
        const char* what;
        const char* date;
        const char* start;
        long long first_time;
        // The expected pause length in seconds. A pause of 0 also means the second part is not
        // marked as following a pause.
        long long pause; // 0: none
    };
    // The first part starts at 10:00:00 and has five samples 5 s apart, the
    // last at 10:00:20.
    const placing_case cases[] = {
        {"a pause", "20240316", "10:05:00.0", ten_o_clock + 300, 280},
        {"an overlap", "20240316", "10:00:10.0", ten_o_clock + 25, 0},
        {"a clock set wrong", "20000101", "0:00:00.0", ten_o_clock + 25, 0},
        {"a date that cannot be read", "2024-3-16", "10:05:00.0", ten_o_clock + 25, 0},
        {"a month 13", "20241316", "10:05:00.0", ten_o_clock + 25, 0},
        {"just one interval after", "20240316", "10:00:25.0", ten_o_clock + 25, 0},
        {"one second more", "20240316", "10:00:26.0", ten_o_clock + 26, 6},
        {"tenths are dropped", "20240316", "10:00:26.9", ten_o_clock + 26, 6},
        {"tenths dropped leave one interval", "20240316", "10:00:25.9", ten_o_clock + 25, 0},
        {"the next day", "20240317", "0:00:00.0", day_2024_03_16 + 23 * hour, 14 * hour - 20},
    };
    // In "the next day", midnight local time on the 17th is 23:00 UTC on the 16th. The pause from
    // 09:00:20 UTC is 23 h minus 9 h 20 s, that is 14 h minus 20 s.
    for (const placing_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The arguments are the joined SMode, an interval of 5 s and one column per row.
        joined_recording built("00000000", 5, 1);
        built.add(part_at("20240316", "10:00:00.0", 5));
        built.add(part_at(c.date, c.start, 3));
        const workout w = built.build();
        ASSERT_TRUE(w.has_times());
        EXPECT_EQ(w.time_of(0), ten_o_clock);
        EXPECT_EQ(w.time_of(4), ten_o_clock + 20);
        // Sample 5 is the second part's first sample and sample 7 is its last, two intervals of 5
        // s later.
        EXPECT_EQ(w.time_of(5), c.first_time);
        EXPECT_EQ(w.time_of(7), c.first_time + 10);
        ASSERT_EQ(w.placed_parts().size(), 2u);
        EXPECT_EQ(w.placed_parts()[1].after_pause, c.pause != 0);
        ASSERT_EQ(w.pauses().size(), c.pause != 0 ? 1u : 0u);
        if (c.pause != 0) {
            const workout_pause& pause = w.pauses()[0];
            EXPECT_EQ(pause.part, 1u);
            EXPECT_EQ(pause.first_sample_after, 5u);
            // A pause runs from the earlier part's last sample to the later part's first sample,
            // so it does not include the interval after that last sample.
            EXPECT_EQ(pause.stopped, ten_o_clock + 20);
            EXPECT_EQ(pause.resumed, c.first_time);
            EXPECT_EQ(pause.length(), c.pause);
        }
        const std::vector<workout_sample> samples = samples_of(w);
        ASSERT_EQ(samples.size(), 8u);
        EXPECT_EQ(samples[5].time, c.first_time);
        // Only the first sample after a pause carries the flag. The samples that follow it in the
        // same part do not.
        EXPECT_EQ(samples[5].after_pause, c.pause != 0);
        EXPECT_FALSE(samples[6].after_pause);
        // Elapsed counts from the workout's first sample and includes any pause. In the "a pause"
        // case it is 300 + 10 = 310 s.
        EXPECT_EQ(samples[7].elapsed, c.first_time + 10 - ten_o_clock);
    }
}

// Half a second before 1970 is -0.5 s. Flooring gives -1, where truncation toward zero would give
// 0.
TEST(workout_timeline, starts_are_floored_to_whole_seconds_before1970_too)
{
    joined_recording built("00000000", 5, 1);
    built.add(part_at("19691231", "23:59:59.5", 2));
    EXPECT_EQ(built.build(time_zone::fixed_offset(0)).time_of(0), -1);
}

// Parts with no samples are not placed and cause no pause. Part 3 starts at 10:00:10, exactly one
// interval after part 1's last sample at 10:00:05, so it follows with no pause. Placed parts keep
// their index among the added parts.
TEST(workout_timeline, parts_without_samples_add_nothing)
{
    joined_recording built("00000000", 5, 1);
    built.add(part_at("20240316", "9:00:00.0", 0));
    built.add(part_at("20240316", "10:00:00.0", 2));
    built.add(part_at("20240316", "11:00:00.0", 0));
    built.add(part_at("20240316", "10:00:10.0", 2));
    const workout w = built.build();
    ASSERT_EQ(w.placed_parts().size(), 2u);
    EXPECT_EQ(w.placed_parts()[0].part, 1u);
    EXPECT_EQ(w.placed_parts()[1].part, 3u);
    EXPECT_EQ(w.time_of(0), ten_o_clock);
    EXPECT_EQ(w.time_of(2), ten_o_clock + 10);
    EXPECT_TRUE(w.pauses().empty());
}

// A workout is untimed when its interval is 0, when it has beat-to-beat rows or an interval over
// an hour, or when the first part with samples has an unreadable date. It is also untimed when a
// later part has another interval and was not resampled. In that case the samples are numbered
// with a step of 1 s, or with the joined interval if that can be used. An interval of exactly 3600
// s still has real times.
TEST(workout_timeline, samples_without_times_are_counted_from_zero)
{
    struct untimed_case {
        const char* what;
        int joined_interval;
        const char* first_date; // the first part with samples
        int later_interval;
        bool later_resampled;
        // The index of the part that made the workout untimed. It is empty when every sample has a
        // real time.
        std::optional<std::size_t> untimed; // the part named
        // The interval the workout reports, in seconds. Counted times go up by this step.
        int step;
    };
    const untimed_case cases[] = {
        {"an interval of 0", 0, "20240316", 0, false, 0, 1},
        {"beat-to-beat rows", 238, "20240316", 238, false, 0, 1},
        {"an interval over an hour", 3601, "20240316", 3601, false, 0, 1},
        {"an interval of an hour", 3600, "20240316", 3600, false, std::nullopt, 3600},
        {"the first part's date cannot be read", 5, "2024031", 5, false, 0, 5},
        {"a later part not resampled", 5, "20240316", 15, false, 1, 5},
        {"a later part resampled", 5, "20240316", 15, true, std::nullopt, 5},
        {"a later beat-to-beat part", 5, "20240316", 238, false, 1, 5},
    };
    for (const untimed_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", c.joined_interval, 1);
        built.add(part_at(c.first_date, "10:00:00.0", 2));
        part_spec later = part_at("20240316", "10:30:00.0", 2);
        later.interval = c.later_interval;
        later.resampled = c.later_resampled;
        built.add(later);
        const workout w = built.build();
        EXPECT_EQ(w.untimed_part(), c.untimed);
        EXPECT_EQ(w.has_times(), !c.untimed);
        EXPECT_EQ(w.interval(), c.step);
        // An untimed workout counts sample 3 as 3 × step seconds, has no pauses and uses an offset
        // of 0, whatever the zone.
        if (c.untimed) {
            EXPECT_EQ(w.time_of(3), 3 * c.step);
            EXPECT_TRUE(w.pauses().empty());
            EXPECT_EQ(w.local_offset_at(0), 0);
            EXPECT_EQ(samples_of(w)[3].local_offset, 0);
        }
    }
}

// An empty date on a part without samples is ignored. The same empty date on the first part that
// has samples makes that part, index 1 here, the untimed one.
TEST(workout_timeline, only_the_first_part_with_samples_needs_a_date)
{
    joined_recording dateless_first_without_samples("00000000", 5, 1);
    dateless_first_without_samples.add(part_at("", "10:00:00.0", 0));
    dateless_first_without_samples.add(part_at("20240316", "10:00:00.0", 2));
    EXPECT_EQ(dateless_first_without_samples.build().untimed_part(), std::nullopt);

    joined_recording dateless_first_with_samples("00000000", 5, 1);
    dateless_first_with_samples.add(part_at("20240316", "10:00:00.0", 0));
    dateless_first_with_samples.add(part_at("", "10:00:00.0", 2));
    EXPECT_EQ(dateless_first_with_samples.build().untimed_part(), std::optional<std::size_t>(1));
}

// Each row holds the heart rate first, then the columns the SMode turns on. The flags in a
// workout_series name the series present, and their last member says whether the SMode matched the
// columns. An SMode that does not match the column count, or that has seven characters, leaves
// every value but heart rate at 0.
TEST(workout_values, in_si_units_by_the_joined_s_mode)
{
    struct units_case {
        const char* what;
        const char* smode;
        int columns;
        row values;
        workout_series series;
        double speed;
        int cadence;
        double altitude;
        int power;
    };
    const units_case cases[] = {
        // 36.0 km/h is 10 m/s.
        {"metric", "11110010", 5, {150, 360, 90, 100, 250}, {true, true, true, true, true}, 10.0, 90, 100.0, 250},
        // 22.5 mph is 22.5 x 1609.344 m / 3600 s; 1000 ft is 304.8 m.
        {"imperial", "11110011", 5, {150, 225, 90, 1000, 250}, {true, true, true, true, true}, 10.0584, 90, 304.8, 250},
        {"speed and altitude only", "10100010", 3, {150, 360, 100}, {true, false, true, false, true}, 10.0, 0, 100.0,
            0},
        {"power alone", "00010000", 2, {150, 250}, {false, false, false, true, true}, 0, 0, 0, 250},
        {"an SMode that does not fit the columns", "11110010", 6, {150, 360, 90, 100, 250, 50}, {}, 0, 0, 0, 0},
        {"an SMode that is not known", "1111001", 5, {150, 360, 90, 100, 250}, {}, 0, 0, 0, 0},
    };
    for (const units_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built(c.smode, 5, c.columns);
        // The part is declared with no samples, and its explicit rows then become its samples.
        part_spec part = part_at("20240316", "10:00:00.0", 0);
        part.rows = {c.values};
        built.add(part);
        const workout w = built.build();
        EXPECT_EQ(w.series().speed, c.series.speed);
        EXPECT_EQ(w.series().cadence, c.series.cadence);
        EXPECT_EQ(w.series().altitude, c.series.altitude);
        EXPECT_EQ(w.series().power, c.series.power);
        EXPECT_EQ(w.series().described_by_smode, c.series.described_by_smode);
        const workout_sample s = samples_of(w).at(0);
        EXPECT_EQ(s.heart_rate, 150);
        EXPECT_DOUBLE_EQ(s.speed, c.speed);
        EXPECT_EQ(s.cadence, c.cadence);
        EXPECT_DOUBLE_EQ(s.altitude, c.altitude);
        EXPECT_EQ(s.power, c.power);
    }
}

// Sample i's distance is the sum of the speeds of samples 0 to i-1, each taken over one interval.
// The expected values run 0, 50, then 50 again because -50 counts as 0, then 150 from 720 (100 m),
// then 150 from 0, then 200. The session distance of 250 also adds the last sample's own 50 m.
TEST(workout_values, distance_sums_speeds_above_zero_over_the_samples_before)
{
    // Speed only, metric, 5 s apart: 36.0 km/h covers 50 m a sample. The
    // negative speed and the pause add nothing.
    joined_recording built("10000010", 5, 2);
    part_spec first = part_at("20240316", "10:00:00.0", 0);
    first.rows = {{0, 360}, {0, -50}, {0, 720}, {0, 0}};
    built.add(first);
    part_spec second = part_at("20240316", "11:00:00.0", 0);
    second.rows = {{0, 360}, {0, 360}};
    built.add(second);
    const workout w = built.build();
    ASSERT_EQ(w.pauses().size(), 1u);
    const std::vector<workout_sample> samples = samples_of(w);
    const double expected[] = {0, 50, 50, 150, 150, 200};
    ASSERT_EQ(samples.size(), 6u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(samples[i].distance, expected[i]);
    }
    // The sample itself keeps the negative speed, converted to m/s. Only the distance treats it as
    // 0.
    EXPECT_DOUBLE_EQ(samples[1].speed, -50 / 36.0);
    EXPECT_DOUBLE_EQ(w.session().distance, 250);
    // (360 + 0 + 720 + 0 + 360 + 360) / 6 = 300, that is 30.0 km/h.
    EXPECT_DOUBLE_EQ(w.session().speed_average, 300 / 36.0);
    EXPECT_DOUBLE_EQ(w.session().speed_max, 20);
}

TEST(workout_cursor, starts_anywhere_as_if_it_had_walked_there)
{
    // Two parts with a pause, over three blocks of distances, speeds
    // negative now and then, and laps: a cursor started at any sample reads
    // exactly what one walked from the first reads there.
    joined_recording built("11000011", 1, 3);
    // Forty thousand samples 1 s apart, with laps at 10000 s and 25000 s. Lap times and the length
    // are in tenths of a second, as in part_a, so the part is 40000 s long.
    part_spec first = part_at("20240316", "6:00:00.0", 0);
    for (int i = 0; i < 40000; ++i)
        first.rows.push_back({100 + i % 50, i * 37 % 500 - 50, i % 90});
    first.lap_times = {100000, 250000};
    first.length = 400000;
    built.add(first);
    part_spec second = part_at("20240316", "18:00:00.0", 0);
    for (int i = 0; i < 30000; ++i)
        second.rows.push_back({140, i % 300, 80});
    second.lap_times = {200000};
    built.add(second);
    const workout w = built.build();
    const std::vector<workout_sample> walked = samples_of(w);
    ASSERT_EQ(walked.size(), 70000u);
    // The starts lie on both sides of 32768 and 65536, at the border between the parts at 40000
    // and at the last sample.
    for (std::size_t start : {1u, 32767u, 32768u, 32769u, 39999u, 40000u, 50000u, 65535u, 65536u, 69999u}) {
        SCOPED_TRACE(start);
        workout_cursor cursor(w, start);
        ASSERT_FALSE(cursor.at_end());
        // Up to three samples are read from each start, and each must match the walked sample
        // field by field.
        for (std::size_t i = start; i < std::min<std::size_t>(start + 3, walked.size()); ++i, cursor.next()) {
            const workout_sample& got = cursor.sample();
            const workout_sample& expected = walked[i];
            EXPECT_EQ(got.index, i);
            EXPECT_EQ(got.time, expected.time);
            EXPECT_EQ(got.elapsed, expected.elapsed);
            EXPECT_EQ(got.local_offset, expected.local_offset);
            EXPECT_EQ(got.lap, expected.lap);
            EXPECT_EQ(got.after_pause, expected.after_pause);
            EXPECT_EQ(got.heart_rate, expected.heart_rate);
            EXPECT_EQ(got.speed, expected.speed);
            EXPECT_EQ(got.cadence, expected.cadence);
            EXPECT_EQ(got.distance, expected.distance);
        }
    }
    // A cursor started at the sample count or beyond it is at its end at once.
    EXPECT_TRUE(workout_cursor(w, 70000).at_end());
    EXPECT_TRUE(workout_cursor(w, 80000).at_end());
    EXPECT_TRUE(walked[40000].after_pause);
    // 18:00 local time, one hour east of UTC, is 17:00 UTC.
    EXPECT_EQ(walked[40000].time, day_2024_03_16 + 17 * hour);
}

// One lap as the tests expect it. table_lap is the lap's index in the joined lap table, or -1 for
// the samples after the last lap that ends. The samples run from first_sample up to end_sample,
// which is left out.
struct expected_lap {
    int table_lap;
    std::size_t first_sample;
    std::size_t end_sample;
};

// Needed so EXPECT_EQ can compare vectors of expected laps.
bool operator==(const expected_lap& a, const expected_lap& b)
{
    return a.table_lap == b.table_lap && a.first_sample == b.first_sample && a.end_sample == b.end_sample;
}

// Lets googletest print a lap that did not match in a readable form.
void PrintTo(const expected_lap& lap, std::ostream* out)
{
    *out << "{lap " << lap.table_lap << ": " << lap.first_sample << " to " << lap.end_sample << "}";
}

// Turns the workout's laps into the form the cases are written in, keeping only the table index
// and the sample range.
std::vector<expected_lap> laps_of(const workout& w)
{
    std::vector<expected_lap> laps;
    for (const workout_lap& lap : w.laps())
        laps.push_back({lap.table_lap, lap.figures.first_sample, lap.figures.end_sample});
    return laps;
}

// Six samples 10 s apart from 10:00:00, 60 s long, with these laps.
part_spec part_a(std::vector<int> lap_times)
{
    // The fourth argument is the part's length in tenths of a second, so 600 is 60 s. The lap
    // times given here are in tenths as well.
    part_spec spec = part_at("20240316", "10:00:00.0", 6, 600);
    spec.lap_times = std::move(lap_times);
    return spec;
}

// Four samples 10 s apart from 10:10:00, 40 s long, with these laps.
part_spec part_b(std::vector<int> lap_times)
{
    part_spec spec = part_at("20240316", "10:10:00.0", 4, 400);
    spec.lap_times = std::move(lap_times);
    return spec;
}

// No samples, 100 s long.
part_spec part_without_samples(std::vector<int> lap_times)
{
    part_spec spec = part_at("20240316", "10:05:00.0", 0, 1000);
    spec.lap_times = std::move(lap_times);
    return spec;
}

// A sample goes to the first lap whose end is not before it, so a sample at exactly 20 s goes to a
// lap that ends at 20 s. An end earlier than the one before it is raised to that one, which can
// leave a lap empty. Ends are floored to whole seconds, so 29.9 s covers samples up to 20 s. A lap
// that ends before its part starts, at -1.5 s, is empty at sample 0.
TEST(workout_laps, samples_go_to_the_first_lap_not_ended_before_them)
{
    struct laps_case {
        const char* what;
        std::vector<part_spec> parts;
        std::vector<expected_lap> laps;
    };
    const laps_case cases[] = {
        // Table: A1 at 20 s, A2 at 40 s, the marker at A's last sample, B1 20 s
        // after B's first; B's last sample is after it.
        {"marker laps", {part_a({200, 400}), part_b({200})}, {{0, 0, 3}, {1, 3, 5}, {2, 5, 6}, {3, 6, 9}, {-1, 9, 10}}},
        {"ends made to follow each other", {part_a({400, 200, 600})}, {{0, 0, 5}, {1, 5, 5}, {2, 5, 6}}},
        {"samples past the last end", {part_a({150})}, {{0, 0, 2}, {-1, 2, 6}}},
        {"no laps at all", {part_a({})}, {{-1, 0, 6}}},
        {"tenths dropped", {part_a({299, 300})}, {{0, 0, 3}, {1, 3, 4}, {-1, 4, 6}}},
        // Table: A1, the marker and E1 of the part without samples, B's
        // marker and B1, moved on by A's length and E's.
        {"a part without samples", {part_a({200}), part_without_samples({100}), part_b({200})},
            {{0, 0, 3}, {3, 3, 6}, {4, 6, 9}, {-1, 9, 10}}},
        // A1 ends after A's last sample, so B's marker ends there too.
        {"a lap without samples", {part_a({600}), part_b({})}, {{0, 0, 6}, {1, 6, 6}, {-1, 6, 10}}},
        // Table: E1, A's marker, A1. No part before A has samples, so its
        // marker joins A to nothing and is left out, as E1 is.
        {"the first part with samples after one without", {part_without_samples({100}), part_a({200})},
            {{2, 0, 3}, {-1, 3, 6}}},
        {"a lap before its part's start", {part_a({-15, 200})}, {{0, 0, 0}, {1, 0, 3}, {-1, 3, 6}}},
    };
    for (const laps_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 10, 1);
        for (const part_spec& part : c.parts)
            built.add(part);
        // A zone with offset 0 makes the lap ends fall on whole local seconds from 10:00:00.
        const workout w = built.build(time_zone::fixed_offset(0));
        EXPECT_EQ(laps_of(w), c.laps);
    }
}

// The ends are 40 s, then 20 s raised to 40 s, then 60 s. The second lap therefore ends with the
// first and holds no samples.
TEST(workout_laps, an_end_before_the_one_before_it_takes_that_one)
{
    joined_recording built("00000000", 10, 1);
    built.add(part_a({400, 200, 600}));
    const workout w = built.build(time_zone::fixed_offset(0));
    const long long start = day_2024_03_16 + 10 * hour;
    ASSERT_EQ(w.laps().size(), 3u);
    EXPECT_EQ(w.laps()[0].ends_at, start + 40);
    EXPECT_EQ(w.laps()[1].ends_at, start + 40);
    EXPECT_EQ(w.laps()[2].ends_at, start + 60);
}

// With a lap count of 2, B1 is gone from the table. B's samples then fall to the lap after the
// last end, while B's marker takes A's samples from 30 s to 50 s.
TEST(workout_laps, laps_the_table_could_not_hold_are_left_out)
{
    joined_recording built("00000000", 10, 1);
    built.add(part_a({200}));
    built.add(part_b({200}));
    // The table held A1 and B's marker only; the part still names B1.
    built.joined.lap_count = 2;
    const workout w = built.build(time_zone::fixed_offset(0));
    const std::vector<expected_lap> expected = {{0, 0, 3}, {1, 3, 6}, {-1, 6, 10}};
    EXPECT_EQ(laps_of(w), expected);
}

// 2147483000 tenths plus B's 1000 tenths go past 2147483647, so the joined time of B1 reads
// negative. The lap is still placed from B's own 100 s, which lies after B's last sample, so all
// four of B's samples go to it.
TEST(workout_laps, lap_times_are_their_parts_own_where_the_joined_ones_wrapped)
{
    // The first part is so long that the second part's lap times wrap past
    // the largest 32-bit number in the joined table.
    joined_recording built("00000000", 10, 1);
    part_spec long_part = part_at("20240316", "10:00:00.0", 6, 2147483000);
    built.add(long_part);
    built.add(part_b({1000}));
    EXPECT_LT(built.joined.laps[1].time, 0);
    const workout w = built.build(time_zone::fixed_offset(0));
    const std::vector<expected_lap> expected = {{0, 0, 6}, {1, 6, 10}};
    EXPECT_EQ(laps_of(w), expected);
}

// Elapsed for a lap counts its samples times the interval. The marker lap of A's last sample has
// an elapsed time of 10 s but a timer of 0. The timers 30 + 20 + 0 + 30 + 10 make the session's
// 90.
TEST(workout_figures, elapsed_and_timer_times_around_a_pause)
{
    joined_recording built("00000000", 10, 1);
    built.add(part_a({200, 400}));
    built.add(part_b({200}));
    const workout w = built.build(time_zone::fixed_offset(0));
    const long long a_start = day_2024_03_16 + 10 * hour;
    const long long b_start = a_start + 600;
    ASSERT_EQ(w.laps().size(), 5u);
    struct times {
        long long start, elapsed, timer;
    };
    const times expected[] = {
        {a_start, 30, 30},      // samples 0 to 2
        {a_start + 30, 20, 20}, // 3 and 4
        {a_start + 50, 10, 0},  // the marker: A's last sample, where the timer stops
        {b_start, 30, 30},      // B's first three samples
        {b_start + 30, 10, 10}, // B's last
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.laps()[i].figures.start_time, expected[i].start);
        EXPECT_EQ(w.laps()[i].figures.elapsed, expected[i].elapsed);
        EXPECT_EQ(w.laps()[i].figures.timer, expected[i].timer);
    }
    EXPECT_EQ(w.laps()[2].ends_at, a_start + 50);
    EXPECT_EQ(w.laps()[3].ends_at, b_start + 20);
    // From 10:00:00 to B's last sample at 10:10:30, plus one interval; the
    // pause runs from A's last sample at 10:00:50 to 10:10:00. The laps'
    // timers add up to the session's.
    EXPECT_EQ(w.session().start_time, a_start);
    // The session runs from 10:00:00 to 10:10:30, plus one interval, which is 640 s. Taking away
    // the pause from 10:00:50 to 10:10:00 (550 s) leaves the 90 s timer.
    EXPECT_EQ(w.session().elapsed, 640);
    EXPECT_EQ(w.session().timer, 640 - 550);
}

// With no laps in the table and none in B, every sample goes to the single lap after the last end.
// That lap spans the pause: its elapsed time is 640 s and its timer is 90 s.
TEST(workout_figures, a_lap_across_a_pause_leaves_it_out_of_its_timer)
{
    joined_recording built("00000000", 10, 1);
    built.add(part_a({}));
    built.add(part_b({}));
    // The table was full before B's marker.
    built.joined.lap_count = 0;
    built.parts[1].lap_count = 0;
    const workout w = built.build(time_zone::fixed_offset(0));
    ASSERT_EQ(w.laps().size(), 1u);
    const workout_figures& lap = w.laps()[0].figures;
    EXPECT_EQ(lap.elapsed, 640);
    EXPECT_EQ(lap.timer, 90);
}

// B's marker lap holds no samples. It starts 60 s after 10:00:00, one interval after A's last
// sample at 50 s, and its figures are all zero.
TEST(workout_figures, empty_laps_stand_where_the_samples_before_them_end)
{
    joined_recording built("00000000", 10, 1);
    built.add(part_a({600}));
    built.add(part_b({}));
    const workout w = built.build(time_zone::fixed_offset(0));
    ASSERT_EQ(w.laps().size(), 3u);
    const workout_figures& marker = w.laps()[1].figures;
    EXPECT_EQ(marker.first_sample, marker.end_sample);
    EXPECT_EQ(marker.start_time, day_2024_03_16 + 10 * hour + 60);
    EXPECT_EQ(marker.elapsed, 0);
    EXPECT_EQ(marker.timer, 0);
    EXPECT_EQ(marker.distance, 0);
    EXPECT_FALSE(marker.has_heart_rate);
}

TEST(workout_figures, averages_and_maxima_of_laps_and_session)
{
    // Metric speed, cadence and power, 10 s apart.
    joined_recording built("11010010", 10, 4);
    part_spec part = part_at("20240316", "10:00:00.0", 0, 600);
    part.rows = {
        {100, 360, 90, 200},
        {101, 180, 80, 100},
        {0, 0, 0, 0},
        {0, 720, 95, 300},
        {0, -36, 85, 250},
    };
    // A lap end at 25 s puts the samples at 0, 10 and 20 s in the first lap and those at 30 and 40
    // s in the lap after it.
    part.lap_times = {250};
    built.add(part);
    const workout w = built.build();
    ASSERT_EQ(w.laps().size(), 2u);

    const workout_figures& first = w.laps()[0].figures;
    EXPECT_TRUE(first.has_heart_rate);
    // Heart rates of 0 are not readings, so the average is (100 + 101) / 2 = 100.5, rounded to
    // 101.
    EXPECT_EQ(first.heart_rate_average, 101); // 100.5 over the readings, rounded
    EXPECT_EQ(first.heart_rate_max, 101);
    EXPECT_DOUBLE_EQ(first.distance, 150);    // (360 + 180) x 10 s / 36
    EXPECT_DOUBLE_EQ(first.speed_max, 10);    // 36.0 km/h
    EXPECT_DOUBLE_EQ(first.speed_average, 5); // (360 + 180 + 0) / 3 = 18.0 km/h
    // Cadence and power average over all three samples, zeros included: (90 + 80 + 0) / 3 and (200
    // + 100 + 0) / 3 = 100.
    EXPECT_DOUBLE_EQ(first.cadence_average, 170.0 / 3);
    EXPECT_EQ(first.cadence_max, 90);
    EXPECT_DOUBLE_EQ(first.power_average, 100);
    EXPECT_EQ(first.power_max, 200);

    const workout_figures& second = w.laps()[1].figures;
    // Every heart rate in this lap is 0, so the lap has none.
    EXPECT_FALSE(second.has_heart_rate);
    EXPECT_EQ(second.heart_rate_average, 0);
    EXPECT_DOUBLE_EQ(second.distance, 200); // the negative speed adds nothing
    EXPECT_DOUBLE_EQ(second.speed_max, 20);

    const workout_figures& session = w.session();
    EXPECT_TRUE(session.has_heart_rate);
    EXPECT_EQ(session.heart_rate_average, 101);
    EXPECT_DOUBLE_EQ(session.distance, 350);
    // (360 + 180 + 0 + 720 + 0) / 5 = 252, that is 25.2 km/h, or 7 m/s. The -36 counts as 0.
    EXPECT_DOUBLE_EQ(session.speed_average, 1260 / 5 / 36.0);
    EXPECT_DOUBLE_EQ(session.speed_max, 20);
    // Cadence (90 + 80 + 0 + 95 + 85) / 5 = 70 and power (200 + 100 + 0 + 300 + 250) / 5 = 170.
    EXPECT_DOUBLE_EQ(session.cadence_average, 70);
    EXPECT_EQ(session.cadence_max, 95);
    EXPECT_DOUBLE_EQ(session.power_average, 170);
    EXPECT_EQ(session.power_max, 300);
    // Five samples 10 s apart with no pause give 50 s for both the elapsed time and the timer.
    EXPECT_EQ(session.elapsed, 50);
    EXPECT_EQ(session.timer, 50);
}

// What the rows of a lap add up to, summed here one row at a time.
struct lap_totals {
    long long samples = 0;
    // Summed in 0.1 km/h. Speeds below 0 are added as 0.
    long long speeds = 0; // those below 0 as 0
    long long heart_rates = 0;
    long long readings = 0;
    int highest_heart_rate = 0;
    // Starts at INT_MIN so that the first row's power always becomes the highest.
    int highest_power = INT_MIN;
};

// Heart rate, speed (0.1 km/h, some below 0), cadence and power, with now
// and then a power beyond 16 bits.
row varied_row(int i)
{
    // The heart rate is 0 on every seventh row, so there are fewer readings than samples. The
    // speed runs from -50 to 449. On rows that are multiples of 5003 the power goes above 65535.
    return {i % 7 == 0 ? 0 : 100 + i % 80, i * 37 % 500 - 50, i % 120, i % 5003 == 0 ? 70000 + i % 9 : i * 13 % 700};
}

// The same workout is built with the default thread count and again with three threads. Every lap
// figure must be exactly equal, not just close, and must also match sums taken here row by row.
TEST(workout_figures, the_same_summed_on_one_thread_or_on_several_and_distances_without_the_rest)
{
    // Two long parts with a pause, over several stretches that threads sum
    // apart: laps cross their borders, end exactly on one, and one is empty.
    joined_recording built("11010010", 1, 4);
    part_spec first = part_at("20240316", "0:00:00.0", 0);
    for (int i = 0; i < 200000; ++i)
        first.rows.push_back(varied_row(i));
    // In tenths of a second: laps end at 10000 s, 131072 s and twice at 150000 s, so the fourth
    // lap is empty. With B's marker and B1 this makes six table laps, plus the lap after the last
    // end, for seven.
    first.lap_times = {100000, 1310720, 1500000, 1500000};
    first.length = 2000000;
    built.add(first);
    part_spec second = part_at("20240317", "0:00:00.0", 0);
    for (int i = 0; i < 150000; ++i)
        second.rows.push_back(varied_row(i + 200000));
    second.lap_times = {1000000};
    built.add(second);
    workout_options options;
    options.zone = time_zone::fixed_offset(0);
    // Builds the workout straight from the joined recording and its parts, so that the options can
    // be set.
    const workout alone(built.joined, built.parts, options);
    options.threads = 3;
    const workout shared(built.joined, built.parts, options);

    std::vector<lap_totals> expected(alone.laps().size());
    std::size_t lap = 0;
    std::size_t sample = 0;
    for (const part_spec* part : {&first, &second}) {
        for (const row& values : part->rows) {
            // Moves on to the first lap that ends after this sample, stepping past empty laps the
            // same way the workout does.
            while (alone.laps()[lap].figures.end_sample <= sample)
                ++lap;
            lap_totals& totals = expected[lap];
            ++totals.samples;
            totals.speeds += std::max(values[1], 0);
            totals.heart_rates += values[0];
            totals.readings += values[0] > 0 ? 1 : 0;
            totals.highest_heart_rate = std::max(totals.highest_heart_rate, values[0]);
            totals.highest_power = std::max(totals.highest_power, values[3]);
            ++sample;
        }
    }
    ASSERT_EQ(alone.laps().size(), 7u);
    ASSERT_EQ(shared.laps().size(), alone.laps().size());
    for (std::size_t i = 0; i < alone.laps().size(); ++i) {
        SCOPED_TRACE(i);
        const workout_figures& got = shared.laps()[i].figures;
        const workout_figures& one = alone.laps()[i].figures;
        const lap_totals& totals = expected[i];
        EXPECT_EQ(one.end_sample - one.first_sample, totals.samples);
        EXPECT_EQ(got.distance, one.distance);
        EXPECT_DOUBLE_EQ(one.distance, totals.speeds / 36.0);
        EXPECT_EQ(got.speed_average, one.speed_average);
        EXPECT_EQ(got.cadence_average, one.cadence_average);
        EXPECT_EQ(got.power_average, one.power_average);
        EXPECT_EQ(got.power_max, one.power_max);
        // An empty lap reports a power maximum of 0 rather than the starting INT_MIN.
        EXPECT_EQ(one.power_max, totals.samples == 0 ? 0 : totals.highest_power);
        EXPECT_EQ(got.heart_rate_average, one.heart_rate_average);
        EXPECT_EQ(got.heart_rate_max, one.heart_rate_max);
        EXPECT_EQ(one.heart_rate_max, totals.highest_heart_rate);
        if (totals.readings > 0) {
            // The expected average adds half the reading count before dividing, so a half rounds
            // up.
            EXPECT_EQ(one.heart_rate_average, (totals.heart_rates + totals.readings / 2) / totals.readings);
        }
    }
    EXPECT_EQ(alone.laps()[3].figures.first_sample, alone.laps()[3].figures.end_sample);
    EXPECT_EQ(shared.session().distance, alone.session().distance);
    EXPECT_EQ(shared.session().speed_average, alone.session().speed_average);
    // The largest power beyond 16 bits among the rows must survive the summing across threads.
    EXPECT_EQ(shared.session().power_max, 70008);

    // Without the figures of values, the speeds alone are summed: the same
    // distances, and no heart rate.
    options.value_figures = false;
    const workout speeds_only(built.joined, built.parts, options);
    ASSERT_EQ(speeds_only.laps().size(), alone.laps().size());
    for (std::size_t i = 0; i < alone.laps().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(speeds_only.laps()[i].figures.distance, alone.laps()[i].figures.distance);
        EXPECT_EQ(speeds_only.laps()[i].figures.elapsed, alone.laps()[i].figures.elapsed);
        EXPECT_FALSE(speeds_only.laps()[i].figures.has_heart_rate);
        EXPECT_EQ(speeds_only.laps()[i].figures.power_max, 0);
        EXPECT_EQ(speeds_only.laps()[i].figures.speed_max, 0);
    }
    EXPECT_EQ(speeds_only.session().distance, alone.session().distance);

    // A cursor starts from the speed sums kept for each block.
    const std::vector<workout_sample> walked = samples_of(alone);
    // Starts around 8192 and 131072, at the border between the parts at 200000 and near the end.
    // Both workouts must give the walked distance there.
    for (std::size_t start : {8191u, 8192u, 131071u, 131072u, 131073u, 199999u, 200000u, 262144u, 349999u}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(workout_cursor(shared, start).sample().distance, walked[start].distance);
        EXPECT_EQ(workout_cursor(speeds_only, start).sample().distance, walked[start].distance);
    }
}

TEST(workout_refusal, says_why_in_place_of_the_writing_line)
{
    struct refusal_case {
        const char* what;
        std::vector<part_spec> parts;
        // When not 0, the second part gets this interval without being resampled, which leaves its
        // samples without a time.
        int later_interval; // of the second part, not resampled; 0: the joined one
        const char* said;
    };
    const part_spec two_days_later = part_at("20240318", "10:00:00.0", 2);
    // The first part's last sample is at 10:00:05; one day later is 10:00:05.
    const part_spec a_day_later = part_at("20240317", "10:00:05.0", 2);
    const part_spec a_day_and_a_second_later = part_at("20240317", "10:00:06.0", 2);
    const part_spec first = part_at("20240316", "10:00:00.0", 2);
    const refusal_case cases[] = {
        {"samples without a time", {first, part_at("20240316", "11:00:00.0", 2)}, 15,
            "\n! ERROR: \"part2.hrm\" has samples without a time, \"ride.fit\" is not written"},
        {"samples without a time before a long pause", {first, first, two_days_later}, 15,
            "\n! ERROR: \"part2.hrm\" has samples without a time, \"ride.fit\" is not written"},
        {"a pause of a day and a second", {first, a_day_and_a_second_later}, 0,
            "\n! ERROR: \"part2.hrm\" starts more than 24 hours after the part before it, \"ride.fit\" holds one "
            "workout and is not written"},
        {"the first long pause is named", {first, two_days_later, two_days_later, part_at("20240325", "1:00:00.0", 2)},
            0,
            "\n! ERROR: \"part2.hrm\" starts more than 24 hours after the part before it, \"ride.fit\" holds one "
            "workout and is not written"},
        {"a pause of a day", {first, a_day_later}, 0, ""},
        {"no samples", {part_at("20240316", "10:00:00.0", 0), part_at("", "", 0)}, 0,
            "\n! ERROR: the merged data has no samples, \"ride.fit\" is not written"},
        {"no parts", {}, 0, "\n! ERROR: the merged data has no samples, \"ride.fit\" is not written"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 5, 1);
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            part_spec part = c.parts[i];
            if (i == 1 && c.later_interval != 0)
                part.interval = c.later_interval;
            built.add(part);
        }
        // A part with no samples and an empty date, or no parts at all, leaves the merged data
        // empty. That is refused.
        const workout w = built.build();
        console said;
        // The write is allowed exactly when nothing was said to the console.
        EXPECT_EQ(can_write_workout(w, "ride.fit", said), c.said[0] == '\0');
        EXPECT_EQ(said.text(), c.said);
    }
}

// Local 10:00 becomes UTC by taking away the offset: 330 minutes east gives 04:30, 180 minutes
// west gives 13:00, and offset 0 leaves the monitor's clock as it reads. Offsets are reported in
// seconds east.
TEST(workout_zone, fixed_offsets_and_the_monitors_clock)
{
    struct zone_case {
        const char* what;
        int minutes_east;
        long long first_time;
    };
    const zone_case cases[] = {
        {"five and a half hours east", 330, day_2024_03_16 + 4 * hour + 30 * 60},
        {"three hours west", -180, day_2024_03_16 + 13 * hour},
        {"the monitor's clock as read", 0, day_2024_03_16 + 10 * hour},
    };
    for (const zone_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 5, 1);
        built.add(part_at("20240316", "10:00:00.0", 2));
        const workout w = built.build(time_zone::fixed_offset(c.minutes_east));
        EXPECT_EQ(w.time_of(0), c.first_time);
        EXPECT_EQ(w.local_offset_at(c.first_time), c.minutes_east * 60);
        EXPECT_EQ(samples_of(w)[1].local_offset, c.minutes_east * 60);
    }
}

TEST(workout_zone, the_machines_zone_with_daylight_saving)
{
    // Runs only when the machine's zone is the one whose offsets these expected values use: 3600 s
    // in winter and 7200 s in summer.
    SKIP_UNLESS_IN_TEST_TIME_ZONE();
    struct zone_case {
        const char* what;
        const char* date;
        long long first_time;
        int offset;
    };
    const zone_case cases[] = {
        {"summer", "20240716", day_2024_07_16 + 8 * hour, 7200},
        {"winter", "20240116", day_2024_01_16 + 9 * hour, 3600},
    };
    for (const zone_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 5, 1);
        built.add(part_at(c.date, "10:00:00.0", 2));
        const workout w = built.build(time_zone::machine_local());
        // 10:00 local time in summer is 08:00 UTC, and in winter it is 09:00 UTC.
        EXPECT_EQ(w.time_of(0), c.first_time);
        EXPECT_EQ(w.local_offset_at(c.first_time), c.offset);
        EXPECT_EQ(samples_of(w)[1].local_offset, c.offset);
    }
}

TEST(workout_zone, parts_on_both_sides_of_a_change_of_the_clocks)
{
    SKIP_UNLESS_IN_TEST_TIME_ZONE();
    struct change_case {
        const char* what;
        const char* date;
        const char* start;
        long long first_time;
    };
    // The first part starts at 10:00 summer time on 2024-10-26, 08:00 UTC.
    const change_case cases[] = {
        {"the same day", "20241026", "11:00:00.0", day_2024_10_27 - 15 * hour},
        {"the day the clocks go back", "20241027", "10:00:00.0", day_2024_10_27 + 9 * hour},
        {"the hour after they went back", "20241027", "3:00:00.0", day_2024_10_27 + 2 * hour},
        {"the last hour of summer time passed once", "20241027", "1:30:00.0", day_2024_10_27 - 30 * 60},
        {"a week later", "20241102", "10:00:00.0", day_2024_10_27 + 6 * 24 * hour + 9 * hour},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 5, 1);
        built.add(part_at("20241026", "10:00:00.0", 2));
        built.add(part_at(c.date, c.start, 2));
        const workout w = built.build(time_zone::machine_local());
        // 10:00 summer time on the 26th is 08:00 UTC, 16 hours before midnight UTC on the 27th.
        EXPECT_EQ(w.time_of(0), day_2024_10_27 - 16 * hour);
        EXPECT_EQ(w.time_of(2), c.first_time);
    }
}

TEST(workout_zone, offsets_change_at_the_second_the_clocks_go_back)
{
    SKIP_UNLESS_IN_TEST_TIME_ZONE();
    // From 01:30 summer time on 2024-10-27 (23:30 UTC the day before), a
    // sample every 20 minutes; the clocks go back at 01:00 UTC.
    joined_recording built("00000000", 1200, 1);
    built.add(part_at("20241027", "1:30:00.0", 7));
    const workout w = built.build(time_zone::machine_local());
    const std::vector<workout_sample> samples = samples_of(w);
    ASSERT_EQ(samples.size(), 7u);
    EXPECT_EQ(samples[0].time, day_2024_10_27 - 30 * 60);
    const int offsets[] = {7200, 7200, 7200, 7200, 7200, 3600, 3600};
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].local_offset, offsets[i]);
    }
    // Started after the change, a cursor reads the offset there.
    EXPECT_EQ(workout_cursor(w, 6).sample().local_offset, 3600);
}

TEST(workout_zone, a_cache_of_offsets_sees_each_change_to_the_second)
{
    SKIP_UNLESS_IN_TEST_TIME_ZONE();
    // The clocks go forward at 01:00 UTC on the 31st. The offset is 3600 s up to the second before
    // that and 7200 s from that second on.
    zone_offset_cache offsets(time_zone::machine_local());
    const long long forward = day_2024_03_31 + hour;
    EXPECT_EQ(offsets.offset_at(forward - 5000), 3600);
    EXPECT_EQ(offsets.offset_at(forward - 1), 3600);
    EXPECT_EQ(offsets.offset_at(forward), 7200);
    EXPECT_EQ(offsets.offset_at(forward + 86400 * 3), 7200);
    // Asking again for a time before the change, after asking for later ones, must still give the
    // earlier offset.
    EXPECT_EQ(offsets.offset_at(forward - 1), 3600);
}

// A chosen sport always wins. Without one, the SMode used here for cycling data gives cycling, and
// an all-zero SMode or an SMode that is not known gives other.
TEST(workout_sport, chosen_or_by_the_joined_s_mode)
{
    struct sport_case {
        const char* what;
        const char* smode;
        std::optional<sport> chosen;
        sport expected;
    };
    const sport_case cases[] = {
        {"cycling data", "00000010", std::nullopt, sport::cycling},
        {"other data", "00000000", std::nullopt, sport::other},
        {"an SMode that is not known", "0000001", std::nullopt, sport::other},
        {"running chosen over cycling data", "00000010", sport::running, sport::running},
        {"cycling chosen", "00000000", sport::cycling, sport::cycling},
        {"other chosen", "00000010", sport::other, sport::other},
    };
    for (const sport_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built(c.smode, 5, 1);
        workout_options options;
        options.chosen_sport = c.chosen;
        const workout w(built.joined, built.parts, options);
        EXPECT_EQ(w.sport(), c.expected);
    }
}

} // namespace
