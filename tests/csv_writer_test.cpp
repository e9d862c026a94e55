// The joined workout as CSV: the header by the series carried, each row's
// local time, elapsed seconds, lap and metric values, the offsets in every
// form and a change of the clocks within a workout. Each workout is built
// by hand; every expected text is worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "joined_recording.h"
#include "output_buffer.h"
#include "workout.h"
#include "workout_writer.h"
#include "zone_environment.h"

namespace {

std::string csv_of(const workout& source, unsigned threads = 1)
{
    std::string text;
    text_sink sink(text);
    output_buffer out(sink, 1 << 16);
    EXPECT_EQ(make_workout_writer(export_format::csv, source, threads)->write(out), 0);
    out.flush();
    return text;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + " (no CR LF at its end)");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(csv_header, names_heart_rate_and_the_series_carried_in_a_fixed_order)
{
    struct header_case {
        const char* smode;
        int columns;
        const char* expected;
    };
    const header_case cases[] = {
        {"00000000", 1, "time,elapsed_s,lap,heart_rate_bpm"},
        {"10000000", 2, "time,elapsed_s,lap,heart_rate_bpm,speed_kmh,distance_km"},
        {"01000000", 2, "time,elapsed_s,lap,heart_rate_bpm,cadence_rpm"},
        {"00100001", 2, "time,elapsed_s,lap,heart_rate_bpm,altitude_m"},
        {"00010000", 2, "time,elapsed_s,lap,heart_rate_bpm,power_w"},
        {"00001100", 2, "time,elapsed_s,lap,heart_rate_bpm"}, // balance is not written
        {"11110000", 5, "time,elapsed_s,lap,heart_rate_bpm,speed_kmh,cadence_rpm,altitude_m,power_w,distance_km"},
        {"11110000", 3, "time,elapsed_s,lap,heart_rate_bpm"}, // the SMode does not describe the rows
    };
    for (const header_case& c : cases) {
        SCOPED_TRACE(c.smode + std::string(" in ") + std::to_string(c.columns) + " columns");
        joined_recording built(c.smode, 5, c.columns);
        built.add(part_at("20240316", "10:00:00.0", 1));
        EXPECT_EQ(lines_of(csv_of(built.build())).at(0), c.expected);
    }
}

TEST(csv_rows, hold_local_time_elapsed_seconds_lap_and_metric_values)
{
    struct rows_case {
        const char* what;
        const char* smode;
        std::vector<sample_row> rows;
        std::vector<std::string> expected;
    };
    const rows_case cases[] = {
        // 36.0 km/h covers 50 m in 5 s; a heart rate of 0 is no reading.
        {"metric", "11110000", {{120, 360, 90, 123, 250}, {0, 252, 0, -4, 0}, {-5, -36, 91, 0, -3}},
            {"2024-03-16T10:00:00+01:00,0,1,120,36.00,90,123.0,250,0.000",
                "2024-03-16T10:00:05+01:00,5,1,,25.20,0,-4.0,0,0.050",
                "2024-03-16T10:00:10+01:00,10,2,-5,-3.60,91,0.0,-3,0.085"}},
        // 10.0 mph is 16.09344 km/h and covers 22.352 m in 5 s; 1001 ft
        // are 305.1048 m, 1 ft is 0.3048 m.
        {"imperial", "11110001", {{120, 100, 90, 1001, 250}, {121, 0, 90, 1, 250}, {122, 5, 90, -1, 250}},
            {"2024-03-16T10:00:00+01:00,0,1,120,16.09,90,305.1,250,0.000",
                "2024-03-16T10:00:05+01:00,5,1,121,0.00,90,0.3,250,0.022",
                "2024-03-16T10:00:10+01:00,10,2,122,0.80,90,-0.3,250,0.022"}},
    };
    for (const rows_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built(c.smode, 5, 5);
        part_spec part = part_at("20240316", "10:00:00.0", 0);
        part.rows = c.rows;
        part.lap_times = {50}; // the lap ends at 10:00:05
        built.add(part);
        const std::vector<std::string> lines = lines_of(csv_of(built.build()));
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.expected);
    }
}

TEST(csv_rows, count_elapsed_time_across_a_pause_and_laps_without_samples)
{
    // The first part's lap ends at 10:00:05, the join marker at its last
    // sample (10:00:05 too: no samples), and the second part starts after a
    // pause.
    joined_recording built("00000000", 5, 1);
    part_spec first = part_at("20240316", "10:00:00.0", 2);
    first.lap_times = {50};
    built.add(first);
    built.add(part_at("20240316", "10:01:00.0", 2));
    const std::vector<std::string> expected = {"time,elapsed_s,lap,heart_rate_bpm", "2024-03-16T10:00:00+01:00,0,1,120",
        "2024-03-16T10:00:05+01:00,5,1,120", "2024-03-16T10:01:00+01:00,60,3,120",
        "2024-03-16T10:01:05+01:00,65,3,120"};
    EXPECT_EQ(lines_of(csv_of(built.build())), expected);
}

TEST(csv_rows, write_the_offset_of_the_zone_in_every_form)
{
    struct offset_case {
        int minutes_east;
        const char* expected;
    };
    const offset_case cases[] = {
        {60, "2024-03-16T10:00:00+01:00"},
        {0, "2024-03-16T10:00:00+00:00"}, // never Z
        {-330, "2024-03-16T10:00:00-05:30"},
        {-30, "2024-03-16T10:00:00-00:30"},
        {345, "2024-03-16T10:00:00+05:45"},
    };
    for (const offset_case& c : cases) {
        SCOPED_TRACE(c.expected);
        joined_recording built("00000000", 5, 1);
        built.add(part_at("20240316", "10:00:00.0", 1));
        EXPECT_EQ(lines_of(csv_of(built.build(time_zone::fixed_offset(c.minutes_east)))).at(1),
            std::string(c.expected) + ",0,1,120");
    }
}

TEST(csv_rows, follow_the_clocks_of_the_machines_zone_when_they_change)
{
    SKIP_UNLESS_IN_TEST_TIME_ZONE();
    struct change_case {
        const char* what;
        const char* date;
        const char* start;
        std::vector<std::string> times;
    };
    const change_case cases[] = {
        {"forward in spring", "20240331", "1:00:00.0",
            {"2024-03-31T01:00:00+01:00", "2024-03-31T03:00:00+02:00", "2024-03-31T04:00:00+02:00"}},
        {"back in autumn: the hour from 2:00 comes twice", "20241027", "1:59:00.0",
            {"2024-10-27T01:59:00+02:00", "2024-10-27T02:59:00+02:00", "2024-10-27T02:59:00+01:00"}},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 3600, 1);
        built.add(part_at(c.date, c.start, 3));
        const std::vector<std::string> lines = lines_of(csv_of(built.build(time_zone::machine_local())));
        ASSERT_EQ(lines.size(), 4u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(lines[i + 1], c.times[i] + "," + std::to_string(i * 3600) + ",1,120");
    }
}

// Blocks of rows are formatted on several threads; their rows come in order.
TEST(csv_rows, are_the_same_on_several_threads)
{
    joined_recording built("10000000", 1, 2);
    part_spec part = part_at("20240316", "10:00:00.0", 0);
    for (int i = 0; i < 3 * static_cast<int>(workout::distance_block) + 7; ++i)
        part.rows.push_back({100 + i % 80, i % 400});
    built.add(part);
    const workout source = built.build();
    const std::string one_thread = csv_of(source, 1);
    EXPECT_EQ(csv_of(source, 3), one_thread);
    EXPECT_EQ(lines_of(one_thread).size(), 3 * workout::distance_block + 8);
    EXPECT_EQ(lines_of(one_thread).back(), "2024-03-16T16:49:42+01:00,24582,1,122,18.20,135.674");
}

} // namespace
