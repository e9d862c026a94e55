// End-to-end runs that write the joined workout as TCX or CSV: the format
// chosen by the extension in any letter case, the refusals, the warning for
// values TCX cannot hold, xmllint's verdict against the published schemas,
// and the real pair of a split ride with its pause and its unit change,
// figures checked by hand against the HRM files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_helpers.h"
#include "zone_environment.h"

namespace fs = std::filesystem;

namespace {

// A recording of 2024-03-16 with the rows given, and its lap table's rows.
std::string hrm_text(const std::string& smode, const std::string& start, int interval, const std::string& rows,
    const std::string& laps = "")
{
    return "[Params]\nVersion=106\nMonitor=12\nSMode=" + smode + "\nDate=20240316\nStartTime=" + start
        + "\nLength=0:00:15.0\nInterval=" + std::to_string(interval) + "\n\n[Note]\n\n[IntTimes]\n" + laps
        + "\n[HRData]\n" + rows;
}

std::string writing(const std::string& output)
{
    return "\nWriting merged data to \"" + output + "\"\n";
}

std::size_t count_of(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// The piece of text from the n-th (from 0) start to the end after it, both
// included; empty when there is none.
std::string nth_piece(const std::string& text, const std::string& start, const std::string& end, std::size_t n)
{
    std::size_t at = text.find(start);
    for (; n > 0 && at != std::string::npos; --n)
        at = text.find(start, at + 1);
    if (at == std::string::npos || text.find(end, at) == std::string::npos)
        return "";
    return text.substr(at, text.find(end, at) + end.size() - at);
}

std::vector<std::string> csv_lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// xmllint's verdict on a file against the schemas kept with the tests: its
// exit status, 0 when the file is valid.
int schema_verdict(const std::string& xmllint, const std::string& file)
{
    const std::string schema = std::string(PULSEMELD_SOURCE_DIR) + "/tests/readers/schemas/tcx.xsd";
    return run_program(xmllint, {"--noout", "--schema", schema, file}).exit_status;
}

TEST(export_format, follows_the_extension_in_any_letter_case)
{
    struct extension_case {
        const char* output;
        const char* begins_with;
    };
    const extension_case cases[] = {
        {"ride.tcx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrainingCenterDatabase "},
        {"RIDE.TCX", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrainingCenterDatabase "},
        {"ride.csv", "time,elapsed_s,lap,heart_rate_bpm\r\n2024-03-16T"},
        {"Ride.Csv", "time,elapsed_s,lap,heart_rate_bpm\r\n"},
        {"ride.tcx.hrm", "[Params]"}, // HRM, with the platform's line ends
        {"tcx", "[Params]"},
    };
    for (const extension_case& c : cases) {
        SCOPED_TRACE(c.output);
        scoped_temp_dir folder;
        write_text_file("a.hrm", hrm_text("00000000", "10:00:00.0", 5, "120\n125\n130\n"));
        const run_result run = run_pulsemeld({"a.hrm", "-o", c.output});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(read_text_file(c.output).rfind(c.begins_with, 0), 0u);
    }
}

TEST(export_format, values_tcx_cannot_hold_are_left_out_with_one_warning)
{
    // A heart rate of 300, which the lap's maximum is too, a cadence of 255
    // and a power below 0; CSV holds them all.
    scoped_temp_dir folder;
    write_text_file("a.hrm", hrm_text("01010000", "10:00:00.0", 5, "300\t90\t250\n140\t255\t-20\n140\t90\t250\n"));
    const std::string reading =
        "\nReading file \"a.hrm\" - 20240316, 10:00:00.0\n\nAdding data from \"a.hrm\" to merged data\n";
    run_result run = run_pulsemeld({"a.hrm", "-o", "ride.tcx"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output,
        reading
            + "\nWriting merged data to \"ride.tcx\"\n! WARNING: 4 values cannot be held in TCX and are left out\n");
    const std::string tcx = read_text_file("ride.tcx");
    EXPECT_EQ(count_of(tcx, "<HeartRateBpm>"), 2u);
    EXPECT_EQ(count_of(tcx, "<Cadence>"), 2u);
    EXPECT_EQ(count_of(tcx, "<x:Watts>"), 2u);
    run = run_pulsemeld({"a.hrm", "-o", "ride.csv"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, reading + writing("ride.csv"));
}

TEST(export_format, tcx_is_valid_against_the_published_schemas)
{
    const std::string xmllint = find_program("xmllint");
    if (xmllint.empty())
        GTEST_SKIP() << "xmllint is not installed: run tests/readers/setup.sh";
    // Every series, a lap of an hour over a pause of ten minutes, and values
    // that TCX cannot hold, left out; a verdict on a broken copy shows that
    // xmllint does judge the file.
    scoped_temp_dir folder;
    const std::string hour_lap =
        "1:00:00.0\t140\t120\t130\t150\n0\t0\t0\t250\t85\t120\n0\t0\t0\t0\t0\n"
        "0\t0\t0\t0\t0\t0\n0\t0\t0\t0\t0\t0\n";
    write_text_file(
        "a.hrm", hrm_text("11110000", "10:00:00.0", 5, "140\t250\t90\t123\t250\n300\t252\t255\t-4\t-1\n", hour_lap));
    write_text_file("b.hrm", hrm_text("11110000", "10:10:00.0", 5, "0\t0\t0\t0\t0\n150\t260\t91\t125\t70000\n"));
    ASSERT_EQ(run_pulsemeld({"a.hrm", "b.hrm", "-o", "ride.tcx"}).exit_status, 0);
    const std::string tcx = read_text_file("ride.tcx");
    EXPECT_EQ(count_of(tcx, "</Track><Track>"), 1u);
    EXPECT_EQ(schema_verdict(xmllint, "ride.tcx"), 0);
    std::string broken = tcx;
    broken.replace(broken.find("<Calories>0</Calories>"), 22, "<Calories>-1</Calories>");
    write_text_file("broken.tcx", broken);
    EXPECT_NE(schema_verdict(xmllint, "broken.tcx"), 0);
}

TEST(export_format, a_join_that_is_no_workout_keeps_the_old_file)
{
    // Interval=238 marks beat-to-beat rows, which have no time.
    scoped_temp_dir folder;
    write_text_file("a.hrm", hrm_text("00000000", "10:00:00.0", 238, "120\n125\n"));
    write_text_file("ride.tcx", "old");
    const run_result run = run_pulsemeld({"a.hrm", "-o", "ride.tcx"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output,
        "\nReading file \"a.hrm\" - 20240316, 10:00:00.0\n\nAdding data from \"a.hrm\" to merged data\n"
        "\n! ERROR: \"a.hrm\" has samples without a time, \"ride.tcx\" is not written\n");
    EXPECT_EQ(read_text_file("ride.tcx"), "old");
}

// ---------------------------------------------------------------------------
// The real pair: a ride of 2002-11-20 recorded in two parts, the first in
// miles and feet from 13:10:42, 205 samples 15 s apart to 14:01:42; the
// second metric from 14:07:44 (a pause of 362 s), 294 samples. The zone of
// the tests puts that day one hour east of UTC.

const fs::path recordings_dir = fs::path(PULSEMELD_SOURCE_DIR) / ".." / "shared" / "recordings";

class real_pair_test : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::is_directory(recordings_dir))
            GTEST_SKIP() << "no real recordings at " << recordings_dir;
        SKIP_UNLESS_IN_TEST_TIME_ZONE();
        for (const char* name : {"ride-20021120-a.hrm", "ride-20021120-b.hrm"})
            write_text_file(name, read_text_file(recordings_dir / name));
    }

    std::string joined_to(const std::string& output)
    {
        const run_result run = run_pulsemeld({"ride-20021120-a.hrm", "ride-20021120-b.hrm", "-o", output});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.output.substr(run.output.size() - writing(output).size()), writing(output));
        return read_text_file(output);
    }

    scoped_temp_dir folder;
};

TEST_F(real_pair_test, as_tcx_holds_the_laps_the_pause_and_every_trackpoint)
{
    const std::string tcx = joined_to("ride.tcx");
    const std::string xmllint = find_program("xmllint");
    if (!xmllint.empty()) {
        EXPECT_EQ(schema_verdict(xmllint, "ride.tcx"), 0);
    }
    EXPECT_EQ(nth_piece(tcx, "<Activity ", "</Id>", 0), "<Activity Sport=\"Biking\"><Id>2002-11-20T12:10:42Z</Id>");
    EXPECT_EQ(count_of(tcx, "<Trackpoint>"), 499u);
    // The first lap ends at 0:20:34.6, after 83 samples. The monitor's own
    // lap table gives 8332 m and a maximum of 232 bpm.
    EXPECT_EQ(nth_piece(tcx, "<Lap ", "<Track>", 0),
        "<Lap StartTime=\"2002-11-20T12:10:42Z\"><TotalTimeSeconds>1245</TotalTimeSeconds>"
        "<DistanceMeters>8331.7</DistanceMeters><MaximumSpeed>29.907</MaximumSpeed><Calories>0</Calories>"
        "<AverageHeartRateBpm><Value>141</Value></AverageHeartRateBpm>"
        "<MaximumHeartRateBpm><Value>232</Value></MaximumHeartRateBpm>"
        "<Intensity>Active</Intensity><TriggerMethod>Manual</TriggerMethod><Track>");
    // 725 ft are 220.98 m; 7.6 mph are 3.3975 m/s and cover 50.96 m in 15 s;
    // 735 ft are 224.03 m.
    EXPECT_EQ(nth_piece(tcx, "<Trackpoint>", "\n", 0),
        "<Trackpoint><Time>2002-11-20T12:10:42Z</Time><AltitudeMeters>221.0</AltitudeMeters>"
        "<DistanceMeters>0.0</DistanceMeters><HeartRateBpm><Value>83</Value></HeartRateBpm>"
        "<Extensions><x:TPX><x:Speed>0.000</x:Speed></x:TPX></Extensions></Trackpoint>\n");
    EXPECT_EQ(nth_piece(tcx, "<Trackpoint>", "\n", 2),
        "<Trackpoint><Time>2002-11-20T12:11:12Z</Time><AltitudeMeters>224.0</AltitudeMeters>"
        "<DistanceMeters>51.0</DistanceMeters><HeartRateBpm><Value>123</Value></HeartRateBpm>"
        "<Extensions><x:TPX><x:Speed>4.873</x:Speed></x:TPX></Extensions></Trackpoint>\n");
    // The last lap of the first part holds its last sample alone, and its
    // timer stops there; the join marker's lap holds none. The distance so
    // far is that of the monitor's own four laps: 8332 + 11105 + 1947 + 0 m. The second part
    // starts a new lap and track after the pause: its 4.2 km/h are 26 in
    // 0.1 mph, 1.1623 m/s, its 240 m are 787 ft, 239.88 m.
    EXPECT_EQ(nth_piece(tcx, "<Lap StartTime=\"2002-11-20T13:01:42Z\">", "</Trackpoint>\n", 0),
        "<Lap StartTime=\"2002-11-20T13:01:42Z\"><TotalTimeSeconds>0</TotalTimeSeconds>"
        "<DistanceMeters>0.0</DistanceMeters><MaximumSpeed>0.000</MaximumSpeed><Calories>0</Calories>"
        "<AverageHeartRateBpm><Value>121</Value></AverageHeartRateBpm>"
        "<MaximumHeartRateBpm><Value>121</Value></MaximumHeartRateBpm>"
        "<Intensity>Active</Intensity><TriggerMethod>Manual</TriggerMethod><Track>\n"
        "<Trackpoint><Time>2002-11-20T13:01:42Z</Time><AltitudeMeters>240.8</AltitudeMeters>"
        "<DistanceMeters>21384.2</DistanceMeters><HeartRateBpm><Value>121</Value></HeartRateBpm>"
        "<Extensions><x:TPX><x:Speed>0.000</x:Speed></x:TPX></Extensions></Trackpoint>\n");
    EXPECT_EQ(nth_piece(tcx, "</Track></Lap>\n<Lap StartTime=\"2002-11-20T13:01:57Z\">", "</Trackpoint>\n", 0),
        "</Track></Lap>\n<Lap StartTime=\"2002-11-20T13:01:57Z\"><TotalTimeSeconds>0</TotalTimeSeconds>"
        "<DistanceMeters>0.0</DistanceMeters><MaximumSpeed>0.000</MaximumSpeed><Calories>0</Calories>"
        "<Intensity>Active</Intensity><TriggerMethod>Manual</TriggerMethod></Lap>\n"
        "<Lap StartTime=\"2002-11-20T13:07:44Z\"><TotalTimeSeconds>420</TotalTimeSeconds>"
        "<DistanceMeters>2997.4</DistanceMeters><MaximumSpeed>12.025</MaximumSpeed><Calories>0</Calories>"
        "<AverageHeartRateBpm><Value>128</Value></AverageHeartRateBpm>"
        "<MaximumHeartRateBpm><Value>151</Value></MaximumHeartRateBpm>"
        "<Intensity>Active</Intensity><TriggerMethod>Manual</TriggerMethod><Track>\n"
        "<Trackpoint><Time>2002-11-20T13:07:44Z</Time><AltitudeMeters>239.9</AltitudeMeters>"
        "<DistanceMeters>21384.2</DistanceMeters><HeartRateBpm><Value>101</Value></HeartRateBpm>"
        "<Extensions><x:TPX><x:Speed>1.162</x:Speed></x:TPX></Extensions></Trackpoint>\n");
    // Ten laps, nine with samples, and no track split within a lap.
    EXPECT_EQ(count_of(tcx, "<Lap "), 10u);
    EXPECT_EQ(count_of(tcx, "<Track>"), 9u);
    EXPECT_EQ(count_of(tcx, "</Track><Track>"), 0u);
}

TEST_F(real_pair_test, as_csv_holds_every_sample_in_local_time_and_metric_units)
{
    const std::vector<std::string> lines = csv_lines(joined_to("ride.csv"));
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines[0], "time,elapsed_s,lap,heart_rate_bpm,speed_kmh,altitude_m,distance_km");
    // 7.6 mph are 12.231 km/h, 10.9 mph 17.542 km/h.
    EXPECT_EQ(lines[1], "2002-11-20T13:10:42+01:00,0,1,83,0.00,221.0,0.000");
    EXPECT_EQ(lines[2], "2002-11-20T13:10:57+01:00,15,1,100,12.23,221.0,0.000");
    EXPECT_EQ(lines[3], "2002-11-20T13:11:12+01:00,30,1,123,17.54,224.0,0.051");
    // The pause: 362 s pass between the last sample of the first part and
    // the first of the second, whose first lap is the sixth (the join
    // marker's, the fifth, holds no sample). 790 ft are 240.79 m.
    EXPECT_EQ(lines[205], "2002-11-20T14:01:42+01:00,3060,4,121,0.00,240.8,21.384");
    EXPECT_EQ(lines[206], "2002-11-20T14:07:44+01:00,3422,6,101,4.18,239.9,21.384");
    // 15.3 km/h are 95 in 0.1 mph, 15.288768 km/h; 228 m are 748 ft,
    // 227.99 m.
    EXPECT_EQ(lines[499], "2002-11-20T15:20:59+01:00,7817,10,121,15.29,228.0,51.647");
}

} // namespace
