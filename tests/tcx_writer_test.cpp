// The joined workout as a TCX document: the activity, each lap with its
// figures and tracks, each trackpoint with the series the workout carries,
// the tracks split at pauses, and the values the schema cannot hold left
// out and counted. Each workout is built by hand; every expected text is
// worked out by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "joined_recording.h"
#include "output_buffer.h"
#include "sport.h"
#include "workout.h"
#include "workout_writer.h"

namespace {

struct written_tcx {
    std::string text;
    long long left_out = 0;
};

written_tcx tcx_of(const workout& source, unsigned threads = 1)
{
    written_tcx written;
    text_sink sink(written.text);
    output_buffer out(sink, 1 << 16);
    written.left_out = make_workout_writer(export_format::tcx, source, threads)->write(out);
    out.flush();
    return written;
}

std::size_t count_of(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// The n-th (from 0) element that starts with start and ends with end,
// both included; empty when there is none.
std::string nth_element(const std::string& text, const std::string& start, const std::string& end, std::size_t n)
{
    std::size_t at = text.find(start);
    for (; n > 0 && at != std::string::npos; --n)
        at = text.find(start, at + 1);
    if (at == std::string::npos)
        return "";
    return text.substr(at, text.find(end, at) + end.size() - at);
}

std::string trackpoint(const std::string& text, std::size_t n)
{
    return nth_element(text, "<Trackpoint>", "</Trackpoint>", n);
}

// With the fixed zone of the tests, one hour east of UTC, 10:00 on
// 2024-03-16 is 09:00 UTC.
const std::string document_start =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TrainingCenterDatabase"
    " xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\""
    " xmlns:x=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">\n"
    "<Activities><Activity Sport=\"";
const std::string document_end = "</Activity></Activities></TrainingCenterDatabase>\n";
const std::string lap_tail = "<Intensity>Active</Intensity><TriggerMethod>Manual</TriggerMethod>";

TEST(tcx_document, holds_one_activity_with_its_laps_tracks_and_trackpoints)
{
    joined_recording built("00000000", 5, 1);
    part_spec part = part_at("20240316", "10:00:00.0", 0);
    part.rows = {{120}, {0}, {130}};
    built.add(part);
    const written_tcx written = tcx_of(built.build());
    EXPECT_EQ(written.left_out, 0);
    EXPECT_EQ(written.text,
        document_start + "Other\"><Id>2024-03-16T09:00:00Z</Id>\n"
            + "<Lap StartTime=\"2024-03-16T09:00:00Z\"><TotalTimeSeconds>15</TotalTimeSeconds>"
              "<DistanceMeters>0.0</DistanceMeters><Calories>0</Calories>"
              "<AverageHeartRateBpm><Value>125</Value></AverageHeartRateBpm>"
              "<MaximumHeartRateBpm><Value>130</Value></MaximumHeartRateBpm>"
            + lap_tail + "<Track>\n"
            + "<Trackpoint><Time>2024-03-16T09:00:00Z</Time><HeartRateBpm><Value>120</Value></HeartRateBpm>"
              "</Trackpoint>\n"
              "<Trackpoint><Time>2024-03-16T09:00:05Z</Time></Trackpoint>\n"
              "<Trackpoint><Time>2024-03-16T09:00:10Z</Time><HeartRateBpm><Value>130</Value></HeartRateBpm>"
              "</Trackpoint>\n"
              "</Track></Lap>\n"
            + document_end);
}

TEST(tcx_document, the_activity_names_the_sport)
{
    struct sport_case {
        const char* smode;
        std::optional<sport> chosen;
        const char* name;
    };
    const sport_case cases[] = {
        {"00000010", std::nullopt, "Biking"}, // the SMode marks cycling data
        {"00000000", std::nullopt, "Other"},
        {"0000001", std::nullopt, "Other"}, // an SMode that is not known
        {"00000010", sport::running, "Running"},
        {"00000000", sport::cycling, "Biking"},
        {"00000010", sport::other, "Other"},
    };
    for (const sport_case& c : cases) {
        SCOPED_TRACE(c.smode + std::string(" ") + c.name);
        joined_recording built(c.smode, 5, 1);
        built.add(part_at("20240316", "10:00:00.0", 2));
        workout_options options;
        options.zone = time_zone::fixed_offset(60);
        options.chosen_sport = c.chosen;
        const workout source(built.joined, built.parts, options);
        EXPECT_EQ(nth_element(tcx_of(source).text, "<Activity ", "<Id>", 0),
            "<Activity Sport=\"" + std::string(c.name) + "\"><Id>");
    }
}

// The second trackpoint of two samples 5 s apart: it has a distance.
TEST(tcx_trackpoint, holds_the_series_the_workout_carries)
{
    struct series_case {
        const char* what;
        const char* smode;
        int columns;
        std::vector<sample_row> rows;
        std::string expected;
    };
    const std::string time = "<Trackpoint><Time>2024-03-16T09:00:05Z</Time>";
    const std::string heart_rate = "<HeartRateBpm><Value>141</Value></HeartRateBpm>";
    const series_case cases[] = {
        {"heart rate alone", "00000000", 1, {{140}, {141}}, time + heart_rate + "</Trackpoint>"},
        {"no reading", "00000000", 1, {{140}, {0}}, time + "</Trackpoint>"},
        // 25.0 km/h covers 34.72 m in 5 s; 25.2 km/h is 7 m/s.
        {"speed", "10000000", 2, {{140, 250}, {141, 252}},
            time + "<DistanceMeters>34.7</DistanceMeters>" + heart_rate
                + "<Extensions><x:TPX><x:Speed>7.000</x:Speed></x:TPX></Extensions></Trackpoint>"},
        {"cadence", "01000000", 2, {{140, 90}, {141, 91}}, time + heart_rate + "<Cadence>91</Cadence></Trackpoint>"},
        {"altitude", "00100000", 2, {{140, 123}, {141, 124}},
            time + "<AltitudeMeters>124.0</AltitudeMeters>" + heart_rate + "</Trackpoint>"},
        {"power", "00010000", 2, {{140, 250}, {141, 260}},
            time + heart_rate + "<Extensions><x:TPX><x:Watts>260</x:Watts></x:TPX></Extensions></Trackpoint>"},
        {"every series", "11110000", 5, {{140, 250, 90, 123, 250}, {141, 252, 91, 124, 260}},
            time + "<AltitudeMeters>124.0</AltitudeMeters><DistanceMeters>34.7</DistanceMeters>" + heart_rate
                + "<Cadence>91</Cadence><Extensions><x:TPX><x:Speed>7.000</x:Speed><x:Watts>260</x:Watts></x:TPX>"
                  "</Extensions></Trackpoint>"},
        // 10.0 mph is 4.4704 m/s and covers 22.352 m in 5 s; 1001 ft are
        // 305.1048 m.
        {"imperial units", "10100001", 3, {{140, 100, 1000}, {141, 100, 1001}},
            time + "<AltitudeMeters>305.1</AltitudeMeters><DistanceMeters>22.4</DistanceMeters>" + heart_rate
                + "<Extensions><x:TPX><x:Speed>4.470</x:Speed></x:TPX></Extensions></Trackpoint>"},
        // Balance and pedalling index have no place in a trackpoint.
        {"balance", "00001100", 2, {{140, 50}, {141, 51}}, time + heart_rate + "</Trackpoint>"},
        {"an SMode that does not describe the rows", "11110000", 2, {{140, 250}, {141, 252}},
            time + heart_rate + "</Trackpoint>"},
        {"negative speed and altitude", "10100000", 3, {{140, 0}, {141, -36, -12}},
            time + "<AltitudeMeters>-12.0</AltitudeMeters><DistanceMeters>0.0</DistanceMeters>" + heart_rate
                + "<Extensions><x:TPX><x:Speed>-1.000</x:Speed></x:TPX></Extensions></Trackpoint>"},
    };
    for (const series_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built(c.smode, 5, c.columns);
        part_spec part = part_at("20240316", "10:00:00.0", 0);
        part.rows = c.rows;
        built.add(part);
        const written_tcx written = tcx_of(built.build());
        EXPECT_EQ(trackpoint(written.text, 1), c.expected);
        EXPECT_EQ(written.left_out, 0);
    }
}

// Speed only, 5 s apart from 10:00:00; the first lap ends at 10:00:10 and
// holds three samples, the second ends there too and holds none, and the
// last two samples form one more lap.
TEST(tcx_lap, gives_its_figures_heart_rate_only_with_readings_and_no_track_without_samples)
{
    joined_recording built("10000000", 5, 2);
    part_spec part = part_at("20240316", "10:00:00.0", 0);
    part.rows = {{120, 36}, {130, 72}, {0, 36}, {0, 0}, {0, 18}};
    part.lap_times = {100, 100};
    built.add(part);
    const written_tcx written = tcx_of(built.build());
    // A lap without readings has no heart rate to leave out.
    EXPECT_EQ(written.left_out, 0);
    const std::string& text = written.text;
    EXPECT_EQ(count_of(text, "<Lap "), 3u);
    EXPECT_EQ(count_of(text, "<Track>"), 2u);
    // 1, 2 and 1 m/s over 5 s each.
    EXPECT_EQ(nth_element(text, "<Lap ", "<Track>", 0),
        "<Lap StartTime=\"2024-03-16T09:00:00Z\"><TotalTimeSeconds>15</TotalTimeSeconds>"
        "<DistanceMeters>20.0</DistanceMeters><MaximumSpeed>2.000</MaximumSpeed><Calories>0</Calories>"
        "<AverageHeartRateBpm><Value>125</Value></AverageHeartRateBpm>"
        "<MaximumHeartRateBpm><Value>130</Value></MaximumHeartRateBpm>"
            + lap_tail + "<Track>");
    EXPECT_EQ(nth_element(text, "<Lap ", "</Lap>\n", 1),
        "<Lap StartTime=\"2024-03-16T09:00:15Z\"><TotalTimeSeconds>0</TotalTimeSeconds>"
        "<DistanceMeters>0.0</DistanceMeters><MaximumSpeed>0.000</MaximumSpeed><Calories>0</Calories>"
            + lap_tail + "</Lap>\n");
    EXPECT_EQ(nth_element(text, "<Lap ", "<Track>", 2),
        "<Lap StartTime=\"2024-03-16T09:00:15Z\"><TotalTimeSeconds>10</TotalTimeSeconds>"
        "<DistanceMeters>2.5</DistanceMeters><MaximumSpeed>0.500</MaximumSpeed><Calories>0</Calories>"
            + lap_tail + "<Track>");
    const std::string last_lap_end = "</Track></Lap>\n" + document_end;
    EXPECT_EQ(text.substr(text.size() - last_lap_end.size()), last_lap_end);
}

// Two parts, from 10:00:00 to 10:00:10 and from 10:05:00 to 10:05:05, 5 s apart.
TEST(tcx_track, a_new_track_starts_after_a_pause_and_nowhere_else)
{
    struct pause_case {
        const char* what;
        std::vector<int> first_part_laps;
        std::size_t laps;
        std::string first_lap_tracks;
    };
    const std::string first_part_points =
        "<Trackpoint><Time>2024-03-16T09:00:00Z</Time></Trackpoint>\n"
        "<Trackpoint><Time>2024-03-16T09:00:05Z</Time></Trackpoint>\n"
        "<Trackpoint><Time>2024-03-16T09:00:10Z</Time></Trackpoint>\n";
    const std::string second_part_points =
        "<Trackpoint><Time>2024-03-16T09:05:00Z</Time></Trackpoint>\n"
        "<Trackpoint><Time>2024-03-16T09:05:05Z</Time></Trackpoint>\n";
    const pause_case cases[] = {
        // A lap of an hour holds both parts; the join marker ends before it
        // and is empty. The timer leaves out the 290 s of the pause.
        {"the pause within a lap", {36000}, 2u,
            "<TotalTimeSeconds>20</TotalTimeSeconds><DistanceMeters>0.0</DistanceMeters><Calories>0</Calories>"
                + lap_tail + "<Track>\n" + first_part_points + "</Track><Track>\n" + second_part_points
                + "</Track></Lap>\n"},
        // The join marker ends the first part's lap at the pause.
        {"the pause between laps", {}, 2u,
            "<TotalTimeSeconds>10</TotalTimeSeconds><DistanceMeters>0.0</DistanceMeters><Calories>0</Calories>"
                + lap_tail + "<Track>\n" + first_part_points + "</Track></Lap>\n"},
    };
    for (const pause_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 5, 1);
        part_spec first = part_at("20240316", "10:00:00.0", 0);
        first.rows = {{0}, {0}, {0}};
        first.lap_times = c.first_part_laps;
        built.add(first);
        part_spec second = part_at("20240316", "10:05:00.0", 0);
        second.rows = {{0}, {0}};
        built.add(second);
        const std::string text = tcx_of(built.build()).text;
        EXPECT_EQ(count_of(text, "<Lap "), c.laps);
        EXPECT_EQ(count_of(text, "<Track>"), 2u);
        EXPECT_EQ(nth_element(text, "<TotalTimeSeconds>", "</Lap>\n", 0), c.first_lap_tracks);
    }
}

// Blocks of samples are formatted on several threads: a pause at the first
// sample of one block and a lap that starts at the first sample of another
// come out as on one thread.
TEST(tcx_document, is_the_same_on_several_threads_with_pauses_and_laps_at_block_starts)
{
    constexpr std::size_t block = workout::distance_block;
    joined_recording built("00000000", 1, 1);
    part_spec first = part_at("20240316", "10:00:00.0", 0);
    first.rows.assign(block, sample_row{120});
    // The lap ends at the sample 2 * block - 1, in the second part, which
    // starts at 13:00:00: 3 h and block - 1 s after the first part's start.
    first.lap_times = {static_cast<int>((3 * 3600 + block - 1) * 10)};
    built.add(first);
    part_spec second = part_at("20240316", "13:00:00.0", 0);
    second.rows.assign(block + 100, sample_row{130});
    built.add(second);
    const workout source = built.build();
    const std::string one_thread = tcx_of(source, 1).text;
    EXPECT_EQ(tcx_of(source, 3).text, one_thread);
    EXPECT_EQ(count_of(one_thread, "<Trackpoint>"), 2 * block + 100);
    EXPECT_EQ(count_of(one_thread, "<Lap "), 3u);
    EXPECT_EQ(count_of(one_thread, "<Track>"), 3u);
    EXPECT_EQ(nth_element(one_thread, "</Track><Track>\n", "</Time>", 0),
        "</Track><Track>\n<Trackpoint><Time>2024-03-16T12:00:00Z</Time>");
    EXPECT_EQ(nth_element(one_thread, "</Track></Lap>\n", "</Time>", 0),
        "</Track></Lap>\n<Lap StartTime=\"2024-03-16T14:16:32Z\"><TotalTimeSeconds>0</TotalTimeSeconds>"
        "<DistanceMeters>0.0</DistanceMeters><Calories>0</Calories>"
            + lap_tail + "</Lap>\n<Lap StartTime=\"2024-03-16T14:16:32Z\"><TotalTimeSeconds>100</TotalTimeSeconds>"
            + "<DistanceMeters>0.0</DistanceMeters><Calories>0</Calories>"
              "<AverageHeartRateBpm><Value>130</Value></AverageHeartRateBpm>"
              "<MaximumHeartRateBpm><Value>130</Value></MaximumHeartRateBpm>"
            + lap_tail + "<Track>\n<Trackpoint><Time>2024-03-16T14:16:32Z</Time>");
}

// Cadence and power, 5 s apart; the second sample's values vary.
TEST(tcx_trackpoint, values_beyond_their_type_are_left_out_and_counted)
{
    struct bound_case {
        const char* what;
        sample_row values;
        long long left_out;
        std::string expected;
    };
    const std::string time = "<Trackpoint><Time>2024-03-16T09:00:05Z</Time>";
    const bound_case cases[] = {
        {"every value at its bound", {255, 254, 65535}, 0,
            time
                + "<HeartRateBpm><Value>255</Value></HeartRateBpm><Cadence>254</Cadence>"
                  "<Extensions><x:TPX><x:Watts>65535</x:Watts></x:TPX></Extensions></Trackpoint>"},
        {"zeros", {0, 0, 0}, 0,
            time + "<Cadence>0</Cadence><Extensions><x:TPX><x:Watts>0</x:Watts></x:TPX></Extensions></Trackpoint>"},
        // The lap's maximum heart rate of 256 is left out as well.
        {"heart rate above a byte", {256, 90, 200}, 2,
            time + "<Cadence>90</Cadence><Extensions><x:TPX><x:Watts>200</x:Watts></x:TPX></Extensions></Trackpoint>"},
        // Below 0 is no reading for the lap's figures, but a value all the same.
        {"negative heart rate", {-1, 90, 200}, 1,
            time + "<Cadence>90</Cadence><Extensions><x:TPX><x:Watts>200</x:Watts></x:TPX></Extensions></Trackpoint>"},
        {"cadence 255", {140, 255, 200}, 1,
            time
                + "<HeartRateBpm><Value>140</Value></HeartRateBpm>"
                  "<Extensions><x:TPX><x:Watts>200</x:Watts></x:TPX></Extensions></Trackpoint>"},
        {"negative cadence", {140, -1, 200}, 1,
            time
                + "<HeartRateBpm><Value>140</Value></HeartRateBpm>"
                  "<Extensions><x:TPX><x:Watts>200</x:Watts></x:TPX></Extensions></Trackpoint>"},
        // Without speed or power there is nothing to extend the trackpoint with.
        {"negative power", {140, 90, -1}, 1,
            time + "<HeartRateBpm><Value>140</Value></HeartRateBpm><Cadence>90</Cadence></Trackpoint>"},
        {"power above 16 bits", {140, 90, 65536}, 1,
            time + "<HeartRateBpm><Value>140</Value></HeartRateBpm><Cadence>90</Cadence></Trackpoint>"},
        {"all at once", {300, 300, -300}, 4, time + "</Trackpoint>"},
    };
    for (const bound_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("01010000", 5, 3);
        part_spec part = part_at("20240316", "10:00:00.0", 0);
        part.rows = {{100, 80, 100}, c.values};
        built.add(part);
        const written_tcx written = tcx_of(built.build());
        EXPECT_EQ(trackpoint(written.text, 1), c.expected);
        EXPECT_EQ(written.left_out, c.left_out);
    }
}

TEST(tcx_lap, heart_rates_beyond_a_byte_are_left_out_and_counted)
{
    // A lap whose readings average 256 and peak at 258: neither fits, and
    // neither do the heart rates of the last two trackpoints.
    joined_recording built("00000000", 5, 1);
    part_spec part = part_at("20240316", "10:00:00.0", 0);
    part.rows = {{254}, {258}, {256}};
    built.add(part);
    const written_tcx written = tcx_of(built.build());
    EXPECT_EQ(written.left_out, 4);
    EXPECT_EQ(nth_element(written.text, "<Lap ", "<Track>", 0),
        "<Lap StartTime=\"2024-03-16T09:00:00Z\"><TotalTimeSeconds>15</TotalTimeSeconds>"
        "<DistanceMeters>0.0</DistanceMeters><Calories>0</Calories>"
            + lap_tail + "<Track>");
}

} // namespace
