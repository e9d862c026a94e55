// Runs of the built program that write the joined workout as FIT, read back
// with the tests' own FIT reader: the real pair of a split ride, with its
// pause and its second part in other units; a summer day in the machine's
// zone; values that no field holds, said in one warning; and the same bytes
// on every platform. CTest runs them in the zone of the export tests, which
// the program inherits.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fit_profile.h"
#include "fit_reader.h"
#include "program_run.h"
#include "test_helpers.h"
#include "zone_environment.h"

namespace fs = std::filesystem;

namespace {

const fs::path recordings_dir = fs::path(PULSEMELD_SOURCE_DIR) / ".." / "shared" / "recordings";

// Runs pulsemeld in a fresh folder and reads the FIT file it writes.
class fit_run_test : public testing::Test {
protected:
    void SetUp() override { SKIP_UNLESS_IN_TEST_TIME_ZONE(); }

    // The file's messages of one kind, in order; a fault of the file fails
    // the test.
    std::vector<fit_read_message> messages(std::uint16_t global)
    {
        std::vector<fit_read_message> found;
        for (const fit_read_message& message : file.messages) {
            if (message.global_message == global)
                found.push_back(message);
        }
        return found;
    }

    void read_written(const std::string& name)
    {
        bytes = read_text_file(name);
        ASSERT_EQ(read_fit(bytes, file), "");
    }

    scoped_temp_dir folder;
    std::string bytes;
    fit_read_file file;
};

// An HRM file of heart rate, speed (0.1 km/h), cadence, altitude (m) and
// power, five seconds a sample.
std::string hrm_text(const std::string& date, const std::string& start, const std::vector<std::string>& rows)
{
    std::string text = "[Params]\nVersion=106\nMonitor=12\nSMode=11110010\nDate=" + date + "\nStartTime=" + start
        + "\nLength=0:00:15.0\nInterval=5\n\n[Note]\n\n[IntTimes]\n\n[HRData]\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// A ride of the morning of 16 July 2024, in summer time two hours east of
// UTC, in two parts with a pause of a minute between them.
void write_summer_ride()
{
    write_text_file("a.hrm", hrm_text("20240716", "10:00:00.0", {"120\t300\t85\t410\t200", "125\t310\t86\t412\t210"}));
    write_text_file("b.hrm", hrm_text("20240716", "10:01:05.0", {"130\t320\t87\t414\t220"}));
}

// 64-bit FNV-1a of the bytes: a checksum that every platform computes alike.
std::uint64_t checksum(const std::string& bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

// 10:00 on 16 July 2024 in summer time is 08:00 UTC, 1090051200 s after the
// FIT epoch.
constexpr long long summer_ride_start = 1090051200;

TEST_F(fit_run_test, a_summer_day_is_placed_in_summer_time)
{
    write_summer_ride();
    const run_result run = run_pulsemeld({"*.hrm", "-o", "ride.fit"});
    EXPECT_EQ(run.exit_status, 0);
    read_written("ride.fit");
    const std::vector<fit_read_message> records = messages(fit_record::message);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].raw(fit_record::timestamp.number), summer_ride_start);
    EXPECT_EQ(records[2].raw(fit_record::timestamp.number), summer_ride_start + 65);
    EXPECT_EQ(messages(fit_file_id::message).at(0).raw(fit_file_id::time_created.number), summer_ride_start);
    // The activity ends one interval after the last sample, at 10:01:10 on
    // the clock.
    const fit_read_message activity = messages(fit_activity::message).at(0);
    EXPECT_EQ(activity.raw(fit_activity::timestamp.number), summer_ride_start + 70);
    EXPECT_EQ(activity.raw(fit_activity::local_timestamp.number), summer_ride_start + 70 + 2 * hour);
}

// The file the summer ride gives, pinned byte for byte: a Windows build
// writes the same bytes, in the same zone.
TEST_F(fit_run_test, every_platform_writes_the_same_bytes)
{
    write_summer_ride();
    const run_result run = run_pulsemeld({"*.hrm", "-o", "ride.FIT"});
    EXPECT_EQ(run.exit_status, 0);
    read_written("ride.FIT");
    EXPECT_EQ(bytes.size(), 437u);
    EXPECT_EQ(checksum(bytes), 5033217250343132670u) << fit_messages_text(file);
}

TEST_F(fit_run_test, values_no_field_holds_are_left_out_and_said_once)
{
    // A heart rate of 255 and powers of -1 and -3: out of their records
    // (3); the heart rate also out of the lap's and the session's maxima
    // (2), the power out of the session's average and maximum (2).
    write_text_file("a.hrm", hrm_text("20240716", "10:00:00.0", {"255\t300\t85\t410\t-1", "125\t310\t86\t412\t-3"}));
    const run_result run = run_pulsemeld({"a.hrm", "-o", "ride.fit"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output,
        "\nReading file \"a.hrm\" - 20240716, 10:00:00.0\n"
        "\nAdding data from \"a.hrm\" to merged data\n"
        "\nWriting merged data to \"ride.fit\""
        "\n! WARNING: 7 values cannot be held in FIT and are left out\n");
    read_written("ride.fit");
    const std::vector<fit_read_message> records = messages(fit_record::message);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].raw(fit_record::heart_rate.number), 0xFF);
    EXPECT_EQ(records[0].raw(fit_record::power.number), 0xFFFF);
    EXPECT_EQ(records[1].raw(fit_record::heart_rate.number), 125);
}

// The real ride of 20 November 2002, split in two files: the first in miles
// and feet, the second in km and m, converted to the first's units by the
// join; 362 s of pause between them. Every figure below was worked out from
// the two HRM files apart from the tool.
class fit_real_pair_test : public fit_run_test {
protected:
    void SetUp() override
    {
        fit_run_test::SetUp();
        if (IsSkipped())
            return;
        if (!fs::is_directory(recordings_dir))
            GTEST_SKIP() << "no real recordings at " << recordings_dir;
        for (const char* name : {"ride-20021120-a.hrm", "ride-20021120-b.hrm"})
            fs::copy_file(recordings_dir / name, name);
        const run_result run = run_pulsemeld({"ride-20021120-a.hrm", "ride-20021120-b.hrm", "-o", "ride.fit"});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.output,
            "\nReading file \"ride-20021120-a.hrm\" - 20021120, 13:10:42.0"
            "\nReading file \"ride-20021120-b.hrm\" - 20021120, 14:07:44.0\n"
            "\nAdding data from \"ride-20021120-a.hrm\" to merged data"
            "\nAdding data from \"ride-20021120-b.hrm\" to merged data"
            "\n! WARNING: \"ride-20021120-b.hrm\" uses other units (SMode=10100010), its values are converted\n"
            "\nWriting merged data to \"ride.fit\"\n");
        read_written("ride.fit");
    }
};

// 13:10:42 in Central European time is 12:10:42 UTC, 406728642 s after the
// FIT epoch. The first part's last sample is 3060 s later; the second part
// starts at 14:07:44, 3422 s after the first.
constexpr long long pair_start = 406728642;

TEST_F(fit_real_pair_test, the_timer_stops_for_the_pause)
{
    const std::vector<fit_read_message> events = messages(fit_event::message);
    const long long times[] = {0, 3060, 3422};
    const std::int64_t types[] = {fit_event_type_start, fit_event_type_stop_all, fit_event_type_start};
    ASSERT_EQ(events.size(), 3u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].raw(fit_event::timestamp.number), pair_start + times[i]);
        EXPECT_EQ(events[i].raw(fit_event::event_type.number), types[i]);
    }
    // 205 samples, then the events, then 294.
    EXPECT_EQ(file.messages.size(), 1u + 1 + 205 + 2 + 294 + 10 + 1 + 1);
    EXPECT_EQ(file.messages[1 + 1 + 205].global_message, fit_event::message);
    EXPECT_EQ(file.messages[1 + 1 + 205 + 2].global_message, fit_record::message);
    const fit_read_message session = messages(fit_session::message).at(0);
    EXPECT_EQ(session.raw(fit_session::total_elapsed_time.number), 7832000);
    EXPECT_EQ(session.raw(fit_session::total_timer_time.number), 7832000 - 362000);
}

TEST_F(fit_real_pair_test, the_records_around_the_start_and_the_pause)
{
    struct record_case {
        std::size_t index;
        long long seconds; // after the start
        std::int64_t heart_rate, speed, altitude, distance;
    };
    // Speed 7.6 mph is 3.3975 m/s; 725 ft is 220.98 m, stored (220.98 + 500)
    // x 5 = 3605. The second part's first sample, 4.2 km/h, was converted to
    // 2.6 mph, 1.1623 m/s; its 240 m to 787 ft, 239.878 m. Distances in cm:
    // 7.6 mph for 15 s is 50.9626 m; the first part covers 21384.1584 m.
    const record_case cases[] = {
        {0, 0, 83, 0, 3605, 0},
        {1, 15, 100, 3398, 3605, 0},
        {2, 30, 123, 4873, 3620, 5096},
        {204, 3060, 121, 0, 3704, 2138416},
        {205, 3422, 101, 1162, 3699, 2138416},
        {206, 3437, 115, 6214, 3699, 2140159},
    };
    const std::vector<fit_read_message> records = messages(fit_record::message);
    ASSERT_EQ(records.size(), 499u);
    for (const record_case& c : cases) {
        SCOPED_TRACE(c.index);
        const fit_read_message& record = records[c.index];
        EXPECT_EQ(record.raw(fit_record::timestamp.number), pair_start + c.seconds);
        EXPECT_EQ(record.raw(fit_record::heart_rate.number), c.heart_rate);
        EXPECT_EQ(record.raw(fit_record::enhanced_speed.number), c.speed);
        EXPECT_EQ(record.raw(fit_record::speed.number), c.speed);
        EXPECT_EQ(record.raw(fit_record::enhanced_altitude.number), c.altitude);
        EXPECT_EQ(record.raw(fit_record::altitude.number), c.altitude);
        EXPECT_EQ(record.raw(fit_record::distance.number), c.distance);
        EXPECT_EQ(record.raw(fit_record::cadence.number), std::nullopt);
        EXPECT_EQ(record.raw(fit_record::power.number), std::nullopt);
    }
}

TEST_F(fit_real_pair_test, the_laps_and_the_session)
{
    struct lap_case {
        long long start; // s after the start of the ride
        std::int64_t elapsed, timer, distance, heart_rate_average, heart_rate_max;
    };
    // The first part's laps end at 20:34, 46:51 and 50:57 (tenths dropped);
    // its last sample falls in its fourth lap (51:22), which loses the
    // interval after it to the pause. The join marker ends at that sample
    // too and holds none: it stands one interval after it, with no heart
    // rate. The second part's laps end at 6:59, 25:42, 40:18, 1:13:05 and
    // 1:13:34 of its own time.
    const lap_case cases[] = {
        {0, 1245000, 1245000, 833171, 141, 232},
        {1245, 1575000, 1575000, 1110514, 133, 159},
        {2820, 240000, 240000, 194731, 134, 143},
        {3060, 15000, 0, 0, 121, 121},
        {3075, 0, 0, 0, 0xFF, 0xFF},
        {3422, 420000, 420000, 299740, 128, 151},
        {3842, 1125000, 1125000, 685446, 136, 164},
        {4967, 885000, 885000, 602096, 134, 168},
        {5852, 1965000, 1965000, 1439022, 136, 218},
        {7817, 15000, 15000, 6370, 121, 121},
    };
    const std::vector<fit_read_message> laps = messages(fit_lap::message);
    ASSERT_EQ(laps.size(), std::size(cases));
    for (std::size_t i = 0; i < laps.size(); ++i) {
        SCOPED_TRACE(i);
        const lap_case& c = cases[i];
        EXPECT_EQ(laps[i].raw(fit_lap::start_time.number), pair_start + c.start);
        EXPECT_EQ(laps[i].raw(fit_lap::timestamp.number), pair_start + c.start + c.elapsed / 1000);
        EXPECT_EQ(laps[i].raw(fit_lap::total_elapsed_time.number), c.elapsed);
        EXPECT_EQ(laps[i].raw(fit_lap::total_timer_time.number), c.timer);
        EXPECT_EQ(laps[i].raw(fit_lap::total_distance.number), c.distance);
        EXPECT_EQ(laps[i].raw(fit_lap::avg_heart_rate.number), c.heart_rate_average);
        EXPECT_EQ(laps[i].raw(fit_lap::max_heart_rate.number), c.heart_rate_max);
    }
    // 77116 x 0.1 mph for 15 s each is 51710.905 m; the speeds average
    // 6.9086 m/s, the fastest is 29.907 m/s.
    const fit_read_message session = messages(fit_session::message).at(0);
    EXPECT_EQ(session.raw(fit_session::sport.number), fit_sport_cycling);
    EXPECT_EQ(session.raw(fit_session::start_time.number), pair_start);
    EXPECT_EQ(session.raw(fit_session::timestamp.number), pair_start + 7832);
    EXPECT_EQ(session.raw(fit_session::total_distance.number), 5171090);
    EXPECT_EQ(session.raw(fit_session::avg_speed.number), 6909);
    EXPECT_EQ(session.raw(fit_session::max_speed.number), 29907);
    EXPECT_EQ(session.raw(fit_session::avg_heart_rate.number), 136);
    EXPECT_EQ(session.raw(fit_session::max_heart_rate.number), 232);
    EXPECT_EQ(session.raw(fit_session::num_laps.number), 10);
    const fit_read_message activity = messages(fit_activity::message).at(0);
    EXPECT_EQ(activity.raw(fit_activity::local_timestamp.number), pair_start + 7832 + hour);
    EXPECT_EQ(activity.raw(fit_activity::num_sessions.number), 1);
}

} // namespace
