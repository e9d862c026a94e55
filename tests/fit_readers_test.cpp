// Readers that we did not write take the encoder's files as we mean them:
// fit-file-parser (through tests/readers/fit_to_json.js) and gpsbabel read
// the sample activity back with the values put in, and refuse a broken copy.
// tests/readers/setup.sh installs them; without them these tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "find_program.h"
#include "fit_sample_activity.h"
#include "test_helpers.h"

namespace {

std::filesystem::path readers_folder()
{
    // The environment variable overrides where the installed readers live; otherwise the build
    // folder under the source tree is used.
    const char* chosen = std::getenv("PULSEMELD_READERS_DIR");
    return chosen ? std::filesystem::path(chosen) : std::filesystem::path(PULSEMELD_SOURCE_DIR) / "build" / "readers";
}

// Enters a fresh folder holding the sample activity as sample.fit and a copy
// with one byte of a record changed as broken.fit.
class fit_readers_test : public testing::Test {
protected:
    void SetUp() override
    {
        node = find_program("node");
        gpsbabel = find_program("gpsbabel");
        // A test is skipped, not failed, when either program is missing or the readers'
        // node_modules folder is absent.
        if (node.empty() || gpsbabel.empty() || !std::filesystem::is_directory(readers_folder() / "node_modules"))
            GTEST_SKIP() << "the readers are not installed: run tests/readers/setup.sh";
        const std::string sound = sample_activity_bytes();
        write_text_file("sample.fit", sound);
        std::string broken = sound;
        // Byte 100 lies past the 14-byte header, so the header and its CRC stay sound. Flipping
        // one bit always changes a CRC-16, so only the file CRC check fails.
        broken[100] = static_cast<char>(broken[100] ^ 0x01);
        write_text_file("broken.fit", broken);
    }

    // Runs the script under node on the file, with the same 60-second limit as every run here.
    run_result fit_to_json(const std::string& file) { return run_program(node, {script, file}, timed); }

    run_result gpsbabel_to(const std::string& format, const std::string& file)
    {
        // -t asks for tracks and -F - writes to standard output, so the converted text arrives in
        // run.output.
        return run_program(gpsbabel, {"-t", "-i", "garmin_fit,allpoints", "-f", file, "-o", format, "-F", "-"}, timed);
    }

    scoped_temp_dir folder;
    std::string node;
    std::string gpsbabel;
    const std::string script = std::string(PULSEMELD_SOURCE_DIR) + "/tests/readers/fit_to_json.js";
    // An immediately invoked lambda lets the const member carry a timeout that is set after
    // construction.
    const run_options timed = [] {
        run_options options;
        options.timeout_seconds = 60;
        return options;
    }();
};

TEST_F(fit_readers_test, fit_file_parser_reads_every_message_with_the_values_put_in)
{
    const run_result run = fit_to_json("sample.fit");
    EXPECT_EQ(run.exit_status, 0);
    // The numbers agree with each other: the session's elapsed 65 s runs from 17:05:30 to
    // 17:06:35, while its timer total of 6 s is the two 3-second laps. Its distance of 47.47 is
    // 25.94 plus 21.53. The fourth record's null heart rate is the value that gpsbabel shows as
    // empty.
    EXPECT_EQ(run.output, R"({
"file_id": [
  {"manufacturer":"development","product":1,"time_created":"2024-03-12T17:05:30.000Z","type":"activity"}
],
"events": [
  {"event":"timer","event_type":"start","timestamp":"2024-03-12T17:05:30.000Z"},
  {"event":"timer","event_type":"stop_all","timestamp":"2024-03-12T17:05:32.000Z"},
  {"event":"timer","event_type":"start","timestamp":"2024-03-12T17:06:32.000Z"}
],
"records": [
  {"timestamp":"2024-03-12T17:05:30.000Z","heart_rate":120,"speed":8.333,"enhanced_speed":8.333,"cadence":90,"altitude":112.4,"enhanced_altitude":112.4,"power":250,"distance":0},
  {"timestamp":"2024-03-12T17:05:31.000Z","heart_rate":125,"speed":8.611,"enhanced_speed":8.611,"cadence":91,"altitude":112.6,"enhanced_altitude":112.6,"power":260,"distance":8.33},
  {"timestamp":"2024-03-12T17:05:32.000Z","heart_rate":130,"speed":9,"enhanced_speed":9,"cadence":92,"altitude":113,"enhanced_altitude":113,"power":270,"distance":16.94},
  {"timestamp":"2024-03-12T17:06:32.000Z","heart_rate":null,"speed":6.25,"enhanced_speed":6.25,"cadence":80,"altitude":113.2,"enhanced_altitude":113.2,"power":0,"distance":25.94},
  {"timestamp":"2024-03-12T17:06:33.000Z","heart_rate":128,"speed":7.5,"enhanced_speed":7.5,"cadence":85,"altitude":112,"enhanced_altitude":112,"power":200,"distance":32.19},
  {"timestamp":"2024-03-12T17:06:34.000Z","heart_rate":131,"speed":7.777,"enhanced_speed":7.777,"cadence":88,"altitude":111.8,"enhanced_altitude":111.8,"power":210,"distance":39.69}
],
"laps": [
  {"avg_heart_rate":125,"event":"lap","event_type":"stop","max_heart_rate":130,"message_index":0,"start_time":"2024-03-12T17:05:30.000Z","timestamp":"2024-03-12T17:05:33.000Z","total_distance":25.94,"total_elapsed_time":3,"total_timer_time":3},
  {"avg_heart_rate":130,"event":"lap","event_type":"stop","max_heart_rate":131,"message_index":1,"start_time":"2024-03-12T17:06:32.000Z","timestamp":"2024-03-12T17:06:35.000Z","total_distance":21.53,"total_elapsed_time":3,"total_timer_time":3}
],
"sessions": [
  {"avg_cadence":89,"avg_heart_rate":127,"avg_power":238,"avg_speed":7.912,"enhanced_avg_speed":7.912,"enhanced_max_speed":9,"event":"session","event_type":"stop","first_lap_index":0,"max_cadence":92,"max_heart_rate":131,"max_power":270,"max_speed":9,"message_index":0,"num_laps":2,"sport":"cycling","start_time":"2024-03-12T17:05:30.000Z","timestamp":"2024-03-12T17:06:35.000Z","total_distance":47.47,"total_elapsed_time":65,"total_timer_time":6}
],
"activity": [
  {"event":"activity","event_type":"stop","local_timestamp":"2024-03-12T18:06:35.000Z","num_sessions":1,"timestamp":"2024-03-12T17:06:35.000Z","total_timer_time":6,"type":"manual"}
]
}
)");
}

// gpsbabel shows no distance, laps or sessions, a power of 0 as empty, like
// a missing heart rate, and speed in m/s to two decimals, in lines that end
// with CR LF; utc=0 gives the times in UTC whatever the zone of the machine.
TEST_F(fit_readers_test, gpsbabel_reads_the_samples_with_the_values_put_in)
{
    const run_result run = gpsbabel_to("unicsv,utc=0", "sample.fit");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output,
        "No,Latitude,Longitude,Altitude,Speed,Heartrate,Cadence,Power,Date,Time\r\n"
        "1,0.000000,0.000000,112.4,8.33,120,90,250.0,2024/03/12,17:05:30\r\n"
        "2,0.000000,0.000000,112.6,8.61,125,91,260.0,2024/03/12,17:05:31\r\n"
        "3,0.000000,0.000000,113.0,9.00,130,92,270.0,2024/03/12,17:05:32\r\n"
        "4,0.000000,0.000000,113.2,6.25,,80,,2024/03/12,17:06:32\r\n"
        "5,0.000000,0.000000,112.0,7.50,128,85,200.0,2024/03/12,17:06:33\r\n"
        "6,0.000000,0.000000,111.8,7.78,131,88,210.0,2024/03/12,17:06:34\r\n");
}

TEST_F(fit_readers_test, gpsbabel_starts_a_new_track_segment_after_the_pause)
{
    const run_result run = gpsbabel_to("gpx", "sample.fit");
    EXPECT_EQ(run.exit_status, 0);
    std::size_t segments = 0;
    // Each search starts one past the previous match, so no tag is counted twice.
    for (std::size_t at = run.output.find("<trkseg>"); at != std::string::npos;
         at = run.output.find("<trkseg>", at + 1))
        ++segments;
    // One segment runs before the stop_all at 17:05:32 and the other starts with the timer start
    // at 17:06:32.
    EXPECT_EQ(segments, 2u);
}

TEST_F(fit_readers_test, both_refuse_a_file_whose_crc_does_not_match)
{
    // The script must exit with exactly 1 on a refused file, while any non-zero status from
    // gpsbabel counts as a refusal.
    EXPECT_EQ(fit_to_json("broken.fit").exit_status, 1);
    EXPECT_NE(gpsbabel_to("unicsv,utc=0", "broken.fit").exit_status, 0);
}

} // namespace
