// The picture of a joined workout: its panels and units, the round scales,
// the time axis with its squeezed pauses, the bands, join lines and lap
// marks, the gaps in heart rate, the thinning to pixel columns, the text
// that tells what the join did, escaping, its size, and the picture of
// samples without times. Each joined recording is built by hand as the join
// builds one; the workout is placed on the monitor's clock as read, as the
// picture is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "console.h"
#include "export_refusal.h"
#include "joined_recording.h"
#include "output_buffer.h"
#include "svg_inspection.h"
#include "svg_layout.h"
#include "svg_scale.h"
#include "svg_text.h"
#include "svg_time_axis.h"
#include "svg_trace.h"
#include "test_helpers.h"
#include "workout_writer.h"
#include "zone_environment.h"

namespace {

// Seconds at 10:00 on 2024-03-16, the clock time most parts here start at; the zero offset used
// below keeps it equal to the clock time as read.
constexpr long long ten_o_clock = day_2024_03_16 + 10 * hour;

workout clock_workout(const joined_recording& built)
{
    // A fixed offset of 0 keeps the times in seconds equal to the clock times written in the
    // parts, whatever the machine's zone.
    return built.build(time_zone::fixed_offset(0));
}

// The picture as the writer writes it; every picture of these tests is
// also checked by xmllint, where it is installed.
std::string picture_of(const workout& source, unsigned thread_count = 2)
{
    std::string svg;
    text_sink sink(svg);
    // The picture is written into svg through a 64 KiB buffer; it is complete only after flush
    // succeeds.
    output_buffer out(sink, 1 << 16);
    // A write result of 0 is what every picture in these tests must return.
    EXPECT_EQ(make_workout_writer(export_format::svg, source, thread_count)->write(out), 0);
    EXPECT_TRUE(out.flush());
    scoped_temp_dir folder;
    // The file is written relative to the current folder and checked at folder.path(), so the temp
    // folder must be current while it exists.
    write_text_file("picture.svg", svg);
    expect_well_formed_xml(folder.path() / "picture.svg");
    return svg;
}

// The group of one panel, from its start to its end.
std::string panel_of(const std::string& svg, const std::string& id)
{
    // A panel runs to the first "</g>" after its start, so anything nested in another g would cut
    // it short; a missing id gives an empty string, and the class searches on it find nothing.
    const std::size_t start = svg.find("<g class=\"panel\" id=\"" + id + "\"");
    if (start == std::string::npos)
        return "";
    return svg.substr(start, svg.find("</g>", start) - start);
}

path_points trace_of(const std::string& svg, const std::string& id)
{
    const std::vector<std::string> traces = elements_of_class(panel_of(svg, id), "trace");
    // Each panel must hold exactly one trace; without one, the result is an empty set of points,
    // so the test fails on counts instead of crashing.
    EXPECT_EQ(traces.size(), 1u) << id;
    return traces.empty() ? path_points{} : points_of(attribute_of(traces[0], "d"));
}

std::vector<std::string> panel_ids(const std::string& svg)
{
    std::vector<std::string> ids;
    for (const std::string& panel : elements_of_class(svg, "panel"))
        ids.push_back(attribute_of(panel, "id"));
    return ids;
}

// Rows of five columns (heart rate, speed, cadence, altitude, power) that
// change from sample to sample.
std::vector<sample_row> ride_rows(std::size_t count, int first_heart_rate)
{
    std::vector<sample_row> rows;
    for (std::size_t i = 0; i < count; ++i) {
        // step cycles from 0 to 36, so every column changes at each sample and repeats every 37
        // samples.
        const int step = static_cast<int>(i % 37);
        rows.push_back({first_heart_rate + step, 250 + 3 * step, 80 + step, 400 + step, 150 + 5 * step});
    }
    return rows;
}

part_spec ride_part(const char* start, std::size_t samples, int first_heart_rate = 120)
{
    part_spec spec = part_at("20240316", start, samples);
    spec.rows = ride_rows(samples, first_heart_rate);
    return spec;
}

TEST(svg_picture, has_a_panel_for_each_series_in_order_in_the_joined_files_units)
{
    struct panels_case {
        const char* what;
        const char* smode;
        int columns;
        std::vector<std::string> ids;
        std::vector<std::string> captions;
    };
    // The last case keeps the SMode of the second case but gives only three columns, and only the
    // heart-rate panel is drawn.
    const panels_case cases[] = {
        {"heart rate alone", "00000000", 1, {"heart-rate"}, {"Heart rate (bpm)"}},
        {"every series, metric", "11110000", 5, {"heart-rate", "speed", "cadence", "altitude", "power"},
            {"Heart rate (bpm)", "Speed (km/h)", "Cadence (rpm)", "Altitude (m)", "Power (W)"}},
        {"every series, imperial", "11110001", 5, {"heart-rate", "speed", "cadence", "altitude", "power"},
            {"Heart rate (bpm)", "Speed (mph)", "Cadence (rpm)", "Altitude (ft)", "Power (W)"}},
        {"speed and altitude", "10100000", 3, {"heart-rate", "speed", "altitude"},
            {"Heart rate (bpm)", "Speed (km/h)", "Altitude (m)"}},
        {"power beside balance", "00011000", 3, {"heart-rate", "power"}, {"Heart rate (bpm)", "Power (W)"}},
        {"an SMode that does not describe the columns", "11110000", 3, {"heart-rate"}, {"Heart rate (bpm)"}},
    };
    for (const panels_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built(c.smode, 5, c.columns);
        part_spec spec = part_at("20240316", "10:00:00.0", 20);
        // Every row has five values, even when the recording declares fewer columns.
        spec.rows.assign(20, sample_row{120, 250, 80, 400, 200});
        built.add(spec);
        const std::string svg = picture_of(clock_workout(built));
        EXPECT_EQ(panel_ids(svg), c.ids);
        EXPECT_EQ(contents_of_class(svg, "caption"), c.captions);
    }
}

TEST(svg_picture, a_band_for_each_pause_and_a_line_for_each_join)
{
    joined_recording built("11110000", 5, 5);
    built.add(ride_part("10:00:00.0", 120)); // to 10:09:55
    // A part without samples, which the picture must treat as no join at all.
    built.add(part_at("20240316", "10:12:00.0", 0));
    built.add(ride_part("10:20:00.0", 120)); // a pause of 10:05, to 10:29:55
    built.add(ride_part("10:25:00.0", 60));  // overlaps, so follows at 10:30:00
    built.parts[3].overlap = true;
    const workout w = clock_workout(built);
    const std::string svg = picture_of(w);

    const std::vector<std::string> bands = elements_of_class(svg, "pause");
    ASSERT_EQ(bands.size(), 1u);
    // Part 1's last sample is at 10:09:55 and part 3 starts at 10:20:00: 605 s, shown as 0:10:05.
    EXPECT_EQ(contents_of_class(svg, "pause-length"), std::vector<std::string>{"pause 0:10:05"});

    // The part without samples makes no join.
    const std::vector<std::string> joins = elements_of_class(svg, "join");
    const std::vector<std::string> overlaps = elements_of_class(svg, "join overlap");
    ASSERT_EQ(joins.size(), 1u);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(contents_of_class(svg, "join-label"),
        (std::vector<std::string>{"part3.hrm 10:20:00.0", "part4.hrm 10:25:00.0 overlap"}));
    const std::vector<std::string> labels = elements_of_class(svg, "join-label");
    // Each label takes the colour of its own line, and an overlap's line differs in colour from a
    // plain join.
    EXPECT_EQ(attribute_of(labels[0], "fill"), attribute_of(joins[0], "stroke"));
    EXPECT_EQ(attribute_of(labels[1], "fill"), attribute_of(overlaps[0], "stroke"));
    EXPECT_NE(attribute_of(joins[0], "stroke"), attribute_of(overlaps[0], "stroke"));

    // The band spans from the last sample before the pause to the first
    // after it, where the join line stands, across every panel.
    const time_axis axis(w, picture_size::plot_left, picture_size::plot_right);
    const double band_x = number_of(bands[0], "x");
    // The band starts at part 1's last sample, 119 × 5 = 595 s after ten.
    EXPECT_NEAR(band_x, axis.x_of(ten_o_clock + 595), 0.05);
    EXPECT_NEAR(band_x + number_of(bands[0], "width"), number_of(joins[0], "x1"), 0.1);
    EXPECT_NEAR(number_of(joins[0], "x1"), axis.x_of(ten_o_clock + 1200), 0.05);
    // Part 4 starts at 10:25 but follows part 3's last sample, 10:29:55, one interval later at
    // 1800 s.
    EXPECT_NEAR(number_of(overlaps[0], "x1"), axis.x_of(ten_o_clock + 1800), 0.05);
    const std::vector<std::string> frames = elements_of_class(svg, "frame");
    // Five series give five frames, and the band runs from the top of the first frame to the
    // bottom of the last.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(number_of(bands[0], "y"), number_of(frames.front(), "y"));
    EXPECT_EQ(number_of(bands[0], "y") + number_of(bands[0], "height"),
        number_of(frames.back(), "y") + number_of(frames.back(), "height"));
    EXPECT_EQ(number_of(joins[0], "y2"), number_of(bands[0], "y") + number_of(bands[0], "height"));
}

TEST(svg_picture, heart_rate_without_a_reading_is_a_gap_never_a_drop_to_zero)
{
    joined_recording built("10000000", 1, 2);
    part_spec spec = part_at("20240316", "10:00:00.0", 0);
    // Each sample has a pixel column of its own.
    spec.rows = {{120, 0}, {130, 0}, {0, 10}, {0, 20}, {140, 30}, {150, 40}, {0, 50}, {160, 60}, {0, 70}};
    built.add(spec);
    const std::string svg = picture_of(clock_workout(built));

    const path_points heart_rate = trace_of(svg, "heart-rate");
    EXPECT_EQ(heart_rate.pieces, 3);
    EXPECT_EQ(heart_rate.ys.size(), 5u);
    // The scale starts at the lowest reading, so no point stands lower.
    const std::string frame = elements_of_class(panel_of(svg, "heart-rate"), "frame").at(0);
    const double bottom = number_of(frame, "y") + number_of(frame, "height");
    EXPECT_EQ(*std::max_element(heart_rate.ys.begin(), heart_rate.ys.end()), bottom);
    // The grid values are those round_scale gives for 120 to 160, step 10.
    EXPECT_EQ(contents_of_class(panel_of(svg, "heart-rate"), "value"),
        (std::vector<std::string>{"120", "130", "140", "150", "160"}));
    // The lone reading at the end is drawn one pixel wide.
    EXPECT_NE(
        attribute_of(elements_of_class(panel_of(svg, "heart-rate"), "trace")[0], "d").find("h1"), std::string::npos);

    // A speed of 0 is a value: its line goes on.
    EXPECT_EQ(trace_of(svg, "speed").pieces, 1);
    EXPECT_EQ(trace_of(svg, "speed").ys.size(), 9u);
}

TEST(svg_picture, every_line_breaks_at_a_pause_and_goes_on_across_a_join)
{
    joined_recording built("11110000", 5, 5);
    built.add(ride_part("10:00:00.0", 60));
    built.add(ride_part("10:05:00.0", 60)); // follows at once
    built.add(ride_part("10:30:00.0", 60)); // after a pause
    const std::string svg = picture_of(clock_workout(built));
    for (const char* id : {"heart-rate", "speed", "cadence", "altitude", "power"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(trace_of(svg, id).pieces, 2);
    }
}

TEST(svg_picture, keeps_the_lowest_and_highest_value_of_each_pixel_column)
{
    // A day at 1 s: some eighty samples a pixel column. One sample peaks,
    // one dips.
    constexpr std::size_t samples = 24 * 3600;
    joined_recording built("00000000", 1, 1);
    part_spec spec = part_at("20240316", "0:00:00.0", 0);
    spec.rows.assign(samples, sample_row{100});
    // The 200 and the 50 must survive thinning, as the scale and the frame's top and bottom below
    // show.
    spec.rows[40000] = sample_row{200};
    spec.rows[40001] = sample_row{50};
    built.add(spec);
    const std::string svg = picture_of(clock_workout(built));

    const path_points heart_rate = trace_of(svg, "heart-rate");
    EXPECT_EQ(heart_rate.pieces, 1);
    const std::string frame = elements_of_class(panel_of(svg, "heart-rate"), "frame").at(0);
    const double top = number_of(frame, "y");
    const double bottom = top + number_of(frame, "height");
    EXPECT_EQ(
        contents_of_class(panel_of(svg, "heart-rate"), "value"), (std::vector<std::string>{"50", "100", "150", "200"}));
    EXPECT_EQ(*std::min_element(heart_rate.ys.begin(), heart_rate.ys.end()), top);
    EXPECT_EQ(*std::max_element(heart_rate.ys.begin(), heart_rate.ys.end()), bottom);
    // Every column is there, with one or two points.
    std::vector<double> xs = heart_rate.xs;
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    // A distinct x for each of the 1120 columns, from plot_left to plot_right − 1.
    EXPECT_EQ(xs.size(), 1120u);
    EXPECT_EQ(xs.front(), picture_size::plot_left);
    EXPECT_EQ(xs.back(), picture_size::plot_right - 1);
    // At most a low and a high point for each column.
    EXPECT_LE(heart_rate.xs.size(), 2u * 1120);
}

TEST(svg_picture, the_same_for_any_number_of_threads)
{
    // Blocks of samples are traced apart and their lines joined: here with
    // gaps, pauses and the picture's columns across their borders.
    joined_recording built("11110000", 1, 5);
    // Part 1 ends at 19:26:39 on the 16th and part 2 at 15:26:39 on the 17th, so both following
    // starts come after a pause.
    for (const auto& [date, start] : {std::pair{"20240316", "0:00:00.0"}, std::pair{"20240316", "20:00:00.0"},
             std::pair{"20240317", "16:00:00.0"}}) {
        part_spec spec = part_at(date, start, 0);
        spec.rows = ride_rows(70000, 120);
        // Ten heart-rate zeros in each part make a gap inside it.
        for (std::size_t i = 65530; i < 65540; ++i)
            spec.rows[i][0] = 0;
        built.add(spec);
    }
    const workout w = clock_workout(built);
    const std::string one = picture_of(w, 1);
    // One thread's picture is the reference for every other thread count.
    EXPECT_EQ(picture_of(w, 2), one);
    EXPECT_EQ(picture_of(w, 5), one);
    // Two pauses split speed into three pieces; the heart-rate gaps do not touch it.
    EXPECT_EQ(trace_of(one, "speed").pieces, 3);
}

TEST(svg_trace, a_line_traced_in_two_pieces_is_the_line_traced_at_once)
{
    // Values at columns, and gaps (no column): lows and highs in either
    // order, gaps within a column and between columns, lone values.
    struct step {
        int column; // -1: a gap
        double value;
    };
    // Column 7 has a gap inside it and column 8 is skipped without a gap, so neither breaks the
    // line; the gaps between columns 1 and 2 and columns 4 and 6 do.
    const std::vector<step> steps = {{0, 5}, {0, 3}, {0, 9}, {1, 4}, {-1, 0}, {1, 8}, {1, 2}, {2, 6}, {-1, 0}, {-1, 0},
        {4, 7}, {4, 1}, {4, 10}, {4, 0}, {-1, 0}, {6, 3}, {7, 3}, {-1, 0}, {7, 12}, {7, -2}, {9, 5}, {-1, 0}, {11, 4}};
    const auto trace = [&steps](std::size_t from, std::size_t to) {
        series_trace line;
        for (std::size_t i = from; i < to; ++i) {
            if (steps[i].column < 0)
                line.break_line();
            else
                line.add(steps[i].column, steps[i].value);
        }
        return line;
    };
    const value_scale scale = round_scale(-2, 12, true);
    series_trace whole = trace(0, steps.size());
    whole.finish();
    const std::string expected = whole.path_data(0, 100, 100, scale);
    // Splits at every index, ends included, so a line that is empty on either side is covered too.
    for (std::size_t split = 0; split <= steps.size(); ++split) {
        SCOPED_TRACE(split);
        series_trace first = trace(0, split);
        // Appending the second piece must rejoin the line as if it had been traced whole,
        // including a column that is cut in two.
        first.append(trace(split, steps.size()));
        first.finish();
        EXPECT_EQ(first.path_data(0, 100, 100, scale), expected);
        // The lowest and highest values cover the whole line, wherever it is split.
        EXPECT_EQ(first.lowest(), -2);
        EXPECT_EQ(first.highest(), 12);
    }
    // From -5 to 15 over 100 px: a value v stands at 100 - 5 (v + 5).
    EXPECT_EQ(expected, "M0 60V30L1 35V65L2 45M4 25V75M6 60L7 15V85L9 50M11 55h1");
}

TEST(svg_picture, a_join_of_fifty_parts_of_a_day_at_1_s_stays_under_500_kb)
{
    // The worst a day can bring: every series, heart rate with gaps every
    // few samples, values that change at every sample, a pause at every
    // join, what the join did at every part, nearly as many laps as the
    // table holds, and long paths.
    constexpr int parts = 50;
    // 1728 samples at 1 s is 28:48, so each part ends 1:13 before the next half hour starts; parts
    // 40 to 49 are dated a month later.
    constexpr std::size_t samples = 24 * 3600 / parts;
    joined_recording built("11110000", 1, 5);
    for (int p = 0; p < parts; ++p) {
        const int minutes = p * 30;
        const std::string start = std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "")
            + std::to_string(minutes % 60) + ":00.0";
        part_spec spec = part_at(p < 40 ? "20240316" : "20240420", start.c_str(), samples);
        for (std::size_t i = 0; i < samples; ++i) {
            const int wobble = static_cast<int>((i * 7919 + static_cast<std::size_t>(p) * 104729) % 97);
            // Every fifth heart rate is 0, a gap; wobble lies in 0 to 96, so every series changes
            // at nearly every sample.
            spec.rows[i] = {i % 5 == 2 ? 0 : 90 + wobble, wobble * 5, wobble, 1000 - wobble * 3, wobble * 11};
        }
        for (int lap = 1; lap <= 19; ++lap)
            spec.lap_times.push_back(lap * 10 * static_cast<int>(samples) / 20);
        built.add(spec);
        built.parts.back().path =
            "a rather long folder & more/" + std::string(100, 'x') + "/<ride " + std::to_string(p) + ">.hrm";
        built.parts.back().overlap = p % 3 == 1;
        built.parts.back().zero_series = p % 2 == 0 ? "cadence, power" : "";
        built.parts.back().resampled = p % 4 == 0;
        built.parts.back().converted = p % 5 == 0;
    }
    const workout w = clock_workout(built);
    ASSERT_GT(w.pauses().size(), 20u);
    // 19 laps plus the mark at each part's end give 20 a part, 1000 in all.
    ASSERT_EQ(w.laps().size(), 1000u);
    const std::string svg = picture_of(w);
    EXPECT_LT(svg.size(), 500u * 1000);
    EXPECT_EQ(elements_of_class(svg, "part").size(), 50u);
    // 50 parts give 49 joins, overlaps included.
    EXPECT_EQ(elements_of_class(svg, "join").size() + elements_of_class(svg, "join overlap").size(), 49u);
}

TEST(svg_picture, says_what_the_join_did_with_each_part)
{
    joined_recording built("11110000", 1, 5);
    part_spec first = ride_part("10:00:00.0", 100);
    for (sample_row& values : first.rows)
        values[1] = 360; // 36 km/h, 10 m a second
    built.add(first);
    // This part has no samples, so it gets a line of its own but no join label.
    built.add(part_at("20240316", "10:01:00.0", 0));
    built.add(ride_part("10:05:00.0", 50));
    joined_part& changed = built.parts[2];
    changed.converted = true;
    changed.resampled = true;
    changed.interval = 5;
    changed.zero_series = "cadence, power";
    changed.overlap = true;
    built.add(part_at("20240317", "8:00:00.0", 3600));
    const std::string svg = picture_of(clock_workout(built));
    EXPECT_EQ(contents_of_class(svg, "title"),
        std::vector<std::string>{"2024-03-16, 10:00:00 to 2024-03-17 08:59:59, 23:00:00 elapsed"
                                 ", 4 parts, 1.4 km"});
    EXPECT_EQ(contents_of_class(svg, "part"),
        (std::vector<std::string>{"1. part1.hrm: 2024-03-16 10:00:00.0, 100 samples \u00d7 1 s = 0:01:40",
            "2. part2.hrm: 2024-03-16 10:01:00.0, no samples",
            "3. part3.hrm: 2024-03-16 10:05:00.0, 50 samples \u00d7 1 s = 0:00:50, converted to km/h and m, "
            "resampled from Interval=5, no cadence, power data (reads 0), overlap",
            "4. part4.hrm: 2024-03-17 8:00:00.0, 3600 samples \u00d7 1 s = 1:00:00"}));
    EXPECT_EQ(contents_of_class(svg, "join-label"),
        (std::vector<std::string>{"part3.hrm 10:05:00.0 overlap", "part4.hrm 2024-03-17 8:00:00.0"}));
    const std::vector<std::string> lines = elements_of_class(svg, "part");
    // A part that the join changed is written in another colour than a plain one.
    EXPECT_NE(attribute_of(lines[2], "fill"), attribute_of(lines[0], "fill"));
}

TEST(svg_picture, imperial_distance_and_a_title_within_one_day)
{
    joined_recording built("10000001", 5, 2);
    part_spec spec = part_at("20021120", "13:10:42.0", 0);
    // The last sample is at 719 × 5 = 3595 s, at 14:10:37; elapsed adds one interval, 1:00:00.
    spec.rows.assign(720, sample_row{130, 200}); // 20 mph for an hour: 20 mi
    built.add(spec);
    const std::string svg = picture_of(clock_workout(built));
    EXPECT_EQ(contents_of_class(svg, "title"),
        std::vector<std::string>{"2002-11-20, 13:10:42 to 14:10:37, 1:00:00 elapsed, 1 part, 20.0 mi"});
}

TEST(svg_picture, lap_ends_are_marked_along_the_top_edge)
{
    joined_recording built("00000000", 1, 1);
    part_spec first = part_at("20240316", "10:00:00.0", 600);
    // Lap times are in tenths of a second, so 1200 is 120 s.
    first.lap_times = {1200, 3000}; // 2 and 5 minutes in
    built.add(first);
    part_spec second = part_at("20240316", "10:20:00.0", 600);
    second.lap_times = {600};
    built.add(second);
    const workout w = clock_workout(built);
    const std::string svg = picture_of(w);

    const std::vector<std::string> marks = elements_of_class(svg, "lap-ends");
    ASSERT_EQ(marks.size(), 1u);
    const path_points tips = points_of(attribute_of(marks[0], "d"));
    const time_axis axis(w, picture_size::plot_left, picture_size::plot_right);
    // The laps of the first part, the join marker at its last sample, and
    // the lap of the second part.
    const std::vector<long long> ends = {ten_o_clock + 120, ten_o_clock + 300, ten_o_clock + 599, ten_o_clock + 1260};
    ASSERT_EQ(tips.pieces, 4);
    const std::string frame = elements_of_class(svg, "frame").at(0);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tips.xs[i], axis.x_of(ends[i]), 0.05);
        // Every tip stands on the top edge of the first frame.
        EXPECT_EQ(tips.ys[i], number_of(frame, "y"));
    }
}

TEST(svg_picture, samples_without_times_are_drawn_on_the_sample_index)
{
    joined_recording built("00000000", 238, 1);
    part_spec first = part_at("20240316", "10:00:00.0", 0);
    for (int i = 0; i < 600; ++i)
        first.rows.push_back({800 + i % 50});
    built.add(first);
    // 600 + 400 = 1000 samples; the day between the parts makes no band, because there are no
    // times.
    built.add(part_at("20240317", "10:00:00.0", 400));
    const workout w = clock_workout(built);
    ASSERT_FALSE(w.has_times());
    console said;
    // Samples without times can still be drawn, and nothing is said about them.
    EXPECT_TRUE(can_draw_workout(w, "beats.svg", said));
    EXPECT_EQ(said.text(), "");

    const std::string svg = picture_of(w);
    EXPECT_EQ(contents_of_class(svg, "title"),
        std::vector<std::string>{
            "2024-03-16, drawn on the sample index: the samples have no times, 1000 samples, 2 parts"});
    EXPECT_EQ(contents_of_class(svg, "tick"),
        (std::vector<std::string>{"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}));
    EXPECT_TRUE(elements_of_class(svg, "pause").empty());
    EXPECT_EQ(contents_of_class(svg, "part"),
        (std::vector<std::string>{"1. part1.hrm: 2024-03-16 10:00:00.0, 600 samples, samples without a time",
            "2. part2.hrm: 2024-03-17 10:00:00.0, 400 samples"}));
    const std::vector<std::string> joins = elements_of_class(svg, "join");
    ASSERT_EQ(joins.size(), 1u);
    // The join stands at sample 600 of 1000 across 1120 px: plot_left + 672.
    EXPECT_NEAR(number_of(joins[0], "x1"), picture_size::plot_left + 1120 * 600.0 / 1000, 0.05);
}

TEST(svg_picture, refused_only_without_samples)
{
    struct refusal_case {
        const char* what;
        std::vector<part_spec> parts;
        int interval;
        const char* said;
    };
    const refusal_case cases[] = {
        {"a pause of months", {part_at("20240316", "10:00:00.0", 5), part_at("20240716", "10:00:00.0", 5)}, 5, ""},
        {"beat-to-beat data", {part_at("20240316", "10:00:00.0", 5)}, 238, ""},
        {"a first date that cannot be read", {part_at("2024-3-16", "10:00:00.0", 5)}, 5, ""},
        {"no samples", {part_at("20240316", "10:00:00.0", 0)}, 5,
            "\n! ERROR: the merged data has no samples, \"join.svg\" is not written"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", c.interval, 1);
        for (const part_spec& spec : c.parts)
            built.add(spec);
        const workout w = clock_workout(built);
        console said;
        // An empty expected message means the picture may be drawn; only the workout without
        // samples is refused.
        EXPECT_EQ(can_draw_workout(w, "join.svg", said), c.said[0] == '\0');
        EXPECT_EQ(said.text(), c.said);
    }
}

TEST(svg_picture, file_names_are_escaped_wherever_they_are_shown)
{
    joined_recording built("00000000", 5, 1);
    built.add(part_at("20240316", "10:00:00.0", 10));
    built.add(part_at("20240316", "10:30:00.0", 10));
    // < > & " ' need entities, and the bytes 0xFF and 0x01 are each replaced with U+FFFD.
    built.parts[1].path = "rides/<b>&\"'\xff\x01.hrm";
    const std::string svg = picture_of(clock_workout(built));
    const std::string escaped = "&lt;b&gt;&amp;&quot;&apos;\xEF\xBF\xBD\xEF\xBF\xBD.hrm";
    // The join's label names the file, the part's line its whole path.
    EXPECT_EQ(contents_of_class(svg, "join-label"), std::vector<std::string>{escaped + " 10:30:00.0"});
    EXPECT_NE(contents_of_class(svg, "part").at(1).find("rides/" + escaped), std::string::npos);
    // No raw markup or invalid byte from the name is left anywhere in the picture.
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
    EXPECT_EQ(svg.find('\xff'), std::string::npos);
}

TEST(svg_text, xml_text_keeps_valid_utf_8_and_replaces_what_xml_cannot_hold)
{
    struct text_case {
        const char* what;
        std::string text;
        std::string written;
        std::size_t shown;
    };
    // U+FFFD in UTF-8, written for each byte that XML cannot hold.
    const std::string replaced = "\xEF\xBF\xBD";
    const text_case cases[] = {
        {"the five characters with entities", "a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&apos;f", 11},
        {"letters of other scripts", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x9A\xB4",
            "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x9A\xB4", 8},
        {"a byte of Latin-1", "caf\xE9.hrm", "caf" + replaced + ".hrm", 8},
        {"control characters and tabs", std::string("a\x01\tb\x7F", 5), "a" + replaced + replaced + "b" + replaced, 5},
        {"an overlong slash", "\xC0\xAF", replaced + replaced, 2},
        {"a surrogate", "\xED\xA0\x80", replaced + replaced + replaced, 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", replaced + replaced + replaced + replaced, 4},
        {"a sequence cut short", "x\xE2\x82", "x" + replaced + replaced, 3},
        {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", replaced + replaced, 2},
        {"the last character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 1},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string written;
        append_xml_text(written, c.text);
        EXPECT_EQ(written, c.written);
        // Each kept character and each replacement counts as one shown character: the bicycle,
        // four bytes, is one.
        EXPECT_EQ(shown_characters(c.text), c.shown);
    }
}

TEST(svg_text, lengths_of_time)
{
    EXPECT_EQ(duration_text(0), "0:00:00");
    EXPECT_EQ(duration_text(362), "0:06:02");
    EXPECT_EQ(duration_text(86399), "23:59:59");
    EXPECT_EQ(duration_text(86400), "1 day 0:00:00");
    // 108 days is 9331200 s; the remaining 78817 s is 21:53:37.
    EXPECT_EQ(duration_text(9410017), "108 days 21:53:37");
}

TEST(svg_scale, rounds_the_range_outward_with_three_to_five_grid_lines)
{
    struct scale_case {
        const char* what;
        double lowest;
        double highest;
        bool whole_numbers;
        double low;
        double high;
        double step;
        int decimals;
    };
    const scale_case cases[] = {
        {"heart rate", 81, 232, true, 50, 250, 50, 0},
        {"a range that fits four steps", 120, 160, true, 120, 160, 10, 0},
        {"speed", 0, 67.3, false, 0, 80, 20, 0},
        {"altitude in feet", 703, 987, true, 700, 1000, 100, 0},
        {"below zero", -12.3, 4.1, false, -15, 5, 5, 0},
        {"a step of two and a half", 0, 0.9, false, 0, 1, 0.25, 2},
        {"the smallest step of four at most", 0.2, 0.9, false, 0.2, 1, 0.2, 1},
        {"a flat series", 100, 100, true, 100, 102, 1, 0},
        {"zeros stand on the bottom line", 0, 0, true, 0, 2, 1, 0},
        {"speed that hardly changes: a tenth is the least step", 20.1, 20.2, false, 20.1, 20.3, 0.1, 1},
        {"whole numbers get whole steps", 1, 2, true, 1, 3, 1, 0},
        {"the widest values of a column", -2147483648.0, 2147483647.0, true, -4e9, 4e9, 2e9, 0},
    };
    for (const scale_case& c : cases) {
        SCOPED_TRACE(c.what);
        const value_scale scale = round_scale(c.lowest, c.highest, c.whole_numbers);
        EXPECT_DOUBLE_EQ(scale.low, c.low);
        EXPECT_DOUBLE_EQ(scale.high, c.high);
        EXPECT_DOUBLE_EQ(scale.step, c.step);
        EXPECT_EQ(scale.decimals, c.decimals);
        const std::vector<double> lines = scale.grid_values();
        EXPECT_GE(lines.size(), 3u);
        EXPECT_LE(lines.size(), 5u);
        // The top grid line always lies on the rounded top of the scale.
        EXPECT_DOUBLE_EQ(lines.back(), c.high);
    }
}

TEST(svg_time_axis, squeezes_a_pause_longer_than_a_tenth_of_the_width)
{
    struct pause_case {
        const char* what;
        const char* second_start; // the first part is 10:00:00 to 10:59:59
        double pause_width;
    };
    // Two hours of samples over 1120 px: 0.156 px a second.
    const pause_case cases[] = {
        {"a short pause at the scale of the samples", "11:10:00.0", 601 * 1120.0 / 7800},
        // A tenth of the width at the scale the parts have beside the pause
        // squeezed: 746 s at 1080 px for 7199 s is 111.9 px.
        {"just a tenth of the width", "11:12:25.0", 746 * 1120.0 / 7945},
        {"a little more", "11:12:26.0", 40},
        {"a night", "20240317", 40},
        {"months", "20240716", 40},
    };
    for (const pause_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 1, 1);
        built.add(part_at("20240316", "10:00:00.0", 3600));
        const bool other_day = c.second_start[0] == '2';
        built.add(part_at(other_day ? c.second_start : "20240316", other_day ? "10:00:00.0" : c.second_start, 3600));
        const workout w = clock_workout(built);
        const time_axis axis(w, picture_size::plot_left, picture_size::plot_right);
        // The pieces are the first part, the pause and the second part.
        ASSERT_EQ(axis.pieces().size(), 3u);
        const axis_piece& first = axis.pieces()[0];
        const axis_piece& pause = axis.pieces()[1];
        const axis_piece& second = axis.pieces()[2];
        EXPECT_TRUE(pause.pause);
        EXPECT_NEAR(pause.x_to - pause.x_from, c.pause_width, 0.01);
        EXPECT_EQ(first.x_from, picture_size::plot_left);
        EXPECT_EQ(first.x_to, pause.x_from);
        EXPECT_EQ(pause.x_to, second.x_from);
        EXPECT_NEAR(second.x_to, picture_size::plot_right, 1e-9);
        // The parts share the rest at one scale: the first spans 3599 s,
        // the second 3600 s, one interval after its last sample included.
        EXPECT_NEAR((first.x_to - first.x_from) / 3599, (second.x_to - second.x_from) / 3600, 1e-9);
    }
}

TEST(svg_time_axis, many_long_pauses_share_half_the_width)
{
    joined_recording built("00000000", 60, 1);
    for (int day = 1; day <= 28; ++day) {
        const std::string date = std::string("202402") + (day < 10 ? "0" : "") + std::to_string(day);
        built.add(part_at(date.c_str(), "10:00:00.0", 60));
    }
    const workout w = clock_workout(built);
    const time_axis axis(w, picture_size::plot_left, picture_size::plot_right);
    // 28 parts with 27 pauses between them make 55 pieces.
    ASSERT_EQ(axis.pieces().size(), 55u);
    for (std::size_t i = 1; i < axis.pieces().size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(axis.pieces()[i].squeezed);
        // The 27 squeezed pauses share half of the 1120 px equally.
        EXPECT_NEAR(axis.pieces()[i].x_to - axis.pieces()[i].x_from, 560.0 / 27, 1e-9);
    }
}

TEST(svg_time_axis, ticks_at_round_clock_times_with_the_date_where_it_changes)
{
    struct tick_case {
        const char* what;
        std::vector<part_spec> parts;
        std::vector<std::string> labels;
        std::vector<std::string> dates;
    };
    const tick_case cases[] = {
        {"two hours: every ten minutes", {part_at("20240316", "10:03:00.0", 7200)},
            {"10:10", "10:20", "10:30", "10:40", "10:50", "11:00", "11:10", "11:20", "11:30", "11:40", "11:50",
                "12:00"},
            {}},
        {"ten minutes: every minute", {part_at("20240316", "10:00:30.0", 600)},
            {"10:01", "10:02", "10:03", "10:04", "10:05", "10:06", "10:07", "10:08", "10:09", "10:10"}, {}},
        {"across midnight", {part_at("20240316", "20:00:00.0", 8 * 3600)},
            {"20:00", "21:00", "22:00", "23:00", "00:00", "01:00", "02:00", "03:00", "04:00"},
            {"2024-03-16", "", "", "", "2024-03-17", "", "", "", ""}},
        {"two days apart", {part_at("20240316", "10:00:00.0", 1800), part_at("20240318", "10:00:00.0", 1800)},
            {"10:00", "10:05", "10:10", "10:15", "10:20", "10:25", "10:00", "10:05", "10:10", "10:15", "10:20", "10:25",
                "10:30"},
            {"2024-03-16", "", "", "", "", "", "2024-03-18", "", "", "", "", "", ""}},
    };
    for (const tick_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 1, 1);
        for (const part_spec& spec : c.parts)
            built.add(spec);
        const workout w = clock_workout(built);
        const time_axis axis(w, picture_size::plot_left, picture_size::plot_right);
        std::vector<std::string> labels;
        std::vector<std::string> dates;
        for (const axis_tick& tick : axis.ticks()) {
            labels.push_back(tick.label);
            dates.push_back(tick.date);
        }
        EXPECT_EQ(labels, c.labels);
        // When a case lists no dates, every tick must have an empty date.
        if (!c.dates.empty())
            EXPECT_EQ(dates, c.dates);
        else
            EXPECT_EQ(dates, std::vector<std::string>(labels.size()));
    }
}

} // namespace
