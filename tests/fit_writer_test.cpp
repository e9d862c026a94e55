// The joined workout as a FIT activity: the messages in their order and
// nothing else, the file's CRCs and announced size, the values of a record
// and what a field cannot hold, the laps and the session of a small join,
// and the same bytes whatever the number of threads. Each file is read back
// with the tests' own FIT reader; every expected raw value is worked out by
// hand.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "fit_profile.h"
#include "fit_reader.h"
#include "fit_writer.h"
#include "joined_recording.h"
#include "zone_environment.h"

namespace {

struct written_fit {
    std::string bytes;
    long long left_out = 0;
    bool whole = false;
    fit_read_file file;
    std::string fault; // what the reader found wrong; empty when sound
};

written_fit write_fit(const workout& source, unsigned threads = 1)
{
    written_fit written;
    text_sink sink(written.bytes);
    output_buffer out(sink, 4096);
    const std::unique_ptr<workout_writer> writer = make_fit_writer(source, threads);
    written.left_out = writer->write(out);
    written.whole = writer->wrote_whole_workout();
    EXPECT_TRUE(out.flush());
    written.fault = read_fit(written.bytes, written.file);
    return written;
}

// The kinds of the messages in order, a run of records as one "record xN".
std::string message_kinds(const fit_read_file& file)
{
    std::string kinds;
    std::size_t records = 0;
    auto end_records = [&] {
        if (records > 0)
            kinds += "record x" + std::to_string(records) + "\n";
        records = 0;
    };
    for (const fit_read_message& message : file.messages) {
        if (message.global_message == fit_record::message) {
            ++records;
            continue;
        }
        end_records();
        switch (message.global_message) {
        case fit_file_id::message:
            kinds += "file_id\n";
            break;
        case fit_event::message:
            kinds += message.raw(fit_event::event_type.number) == fit_event_type_start ? "start\n" : "stop_all\n";
            break;
        case fit_lap::message:
            kinds += "lap\n";
            break;
        case fit_session::message:
            kinds += "session\n";
            break;
        case fit_activity::message:
            kinds += "activity\n";
            break;
        default:
            kinds += "message " + std::to_string(message.global_message) + "\n";
        }
    }
    end_records();
    return kinds;
}

std::vector<fit_read_message> messages_of(const fit_read_file& file, std::uint16_t global)
{
    std::vector<fit_read_message> found;
    for (const fit_read_message& message : file.messages) {
        if (message.global_message == global)
            found.push_back(message);
    }
    return found;
}

// With the fixed zone of the tests, one hour east of UTC, 10:00 on
// 2024-03-16 is 09:00 UTC, 1079514000 s after the FIT epoch.
constexpr long long ten_o_clock_fit = day_2024_03_16 + 9 * hour - fit_epoch_unix_seconds;

TEST(fit_writer, messages_come_in_order_with_a_stop_and_a_start_at_each_pause_and_nothing_else)
{
    // Four parts: a pause, then one that overlaps and follows at once, then
    // another pause. Five laps: the first part's, a join marker's for each
    // later part, and the one after the last end.
    joined_recording built("00000000", 5, 1);
    part_spec first = part_at("20240316", "10:00:00.0", 4);
    first.lap_times = {100};
    built.add(first);
    built.add(part_at("20240316", "10:10:00.0", 3));
    built.add(part_at("20240316", "10:05:00.0", 2));
    built.add(part_at("20240316", "11:00:00.0", 1));
    const workout w = built.build();
    ASSERT_EQ(w.pauses().size(), 2u);
    const written_fit fit = write_fit(w);
    ASSERT_EQ(fit.fault, "");
    EXPECT_TRUE(fit.whole);
    EXPECT_EQ(fit.left_out, 0);
    EXPECT_EQ(fit.file.definitions, 6);
    EXPECT_EQ(message_kinds(fit.file),
        "file_id\n"
        "start\n"
        "record x4\n"
        "stop_all\n"
        "start\n"
        "record x5\n"
        "stop_all\n"
        "start\n"
        "record x1\n"
        "lap\n"
        "lap\n"
        "lap\n"
        "lap\n"
        "lap\n"
        "session\n"
        "activity\n");
    // The events stand at the last sample before each pause and the first
    // after it: 10:00:15, 10:10:00, then 10:10:20 and 11:00:00.
    const std::vector<fit_read_message> events = messages_of(fit.file, fit_event::message);
    const long long expected_times[] = {0, 15, 600, 620, 3600};
    ASSERT_EQ(events.size(), 5u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].raw(fit_event::timestamp.number), ten_o_clock_fit + expected_times[i]);
        EXPECT_EQ(events[i].raw(fit_event::event.number), fit_event_timer);
    }
}

TEST(fit_writer, a_small_join_with_a_pause_in_imperial_units_byte_for_byte)
{
    // Imperial units (SMode 8th character 1): speeds in 0.1 mph, altitudes in
    // ft, 5 s apart. The first part has a lap at 5 s; its last sample falls
    // in the join marker's lap; the second part, after a pause of 50 s, forms
    // the lap after the last end.
    joined_recording built("11110011", 5, 5);
    part_spec first = part_at("20240316", "10:00:00.0", 0);
    first.rows = {{120, 225, 90, 1000, 250}, {0, 0, 0, 1010, 0}, {130, 450, 95, 1020, 260}};
    first.lap_times = {50};
    first.length = 150;
    built.add(first);
    part_spec second = part_at("20240316", "10:01:00.0", 0);
    second.rows = {{140, 1500, 100, 990, 300}, {150, 0, 0, 980, -5}, {255, 225, 80, 970, 200}};
    built.add(second);
    const written_fit fit = write_fit(built.build());
    ASSERT_EQ(fit.fault, "");
    EXPECT_TRUE(fit.whole);
    // Left out and counted: the heart rate of 255 in its record, in the third
    // lap's maximum and in the session's; the power of -5.
    EXPECT_EQ(fit.left_out, 4);
    // Speeds: 22.5 mph is 10.0584 m/s, 45 mph 20.1168, 150 mph 67.056 (too
    // fast for the plain speed field, held in enhanced_speed alone).
    // Altitudes (m + 500) x 5: 1000 ft is 304.8 m, stored 4024.
    // Distances in cm: 10.0584 x 5 = 50.292 m; + 20.1168 x 5 = 150.876 m;
    // + 67.056 x 5 = 486.156 m; + 10.0584 x 5 = 536.448 m in all.
    // Laps: the first holds 0 s and 5 s (10 s, 50.292 m, heart rate 120);
    // the marker's holds 10 s, whose interval is in the pause (timer 0,
    // 100.584 m); the last holds the second part (15 s, 385.572 m, heart
    // rate 140, 150 and 255: average 182, maximum left out).
    // Session: 75 s elapsed, 25 s on the timer; heart rate 795 / 5 = 159;
    // speed 2400 / 6 = 400 x 0.1 mph = 17.8816 m/s, maximum 67.056 m/s
    // (enhanced alone); cadence 365 / 6 = 60.8; power 1005 / 6 = 167.5,
    // maximum 300. The activity's local time is an hour on.
    const std::string t = std::to_string(ten_o_clock_fit);
    EXPECT_EQ(fit_messages_text(fit.file),
        "0: 0=4 1=255 4=" + t + "\n"
        "21: 0=0 1=0 253=" + t + "\n"
        "20: 2=4024 3=120 4=90 5=0 6=10058 7=250 73=10058 78=4024 253=" + t + "\n"
        "20: 2=4039 3=255 4=0 5=5029 6=0 7=0 73=0 78=4039 253=" + std::to_string(ten_o_clock_fit + 5) + "\n"
        "20: 2=4054 3=130 4=95 5=5029 6=20117 7=260 73=20117 78=4054 253=" + std::to_string(ten_o_clock_fit + 10) + "\n"
        "21: 0=0 1=4 253=" + std::to_string(ten_o_clock_fit + 10) + "\n"
        "21: 0=0 1=0 253=" + std::to_string(ten_o_clock_fit + 60) + "\n"
        "20: 2=4009 3=140 4=100 5=15088 6=65535 7=300 73=67056 78=4009 253=" + std::to_string(ten_o_clock_fit + 60) + "\n"
        "20: 2=3994 3=150 4=0 5=48616 6=0 7=65535 73=0 78=3994 253=" + std::to_string(ten_o_clock_fit + 65) + "\n"
        "20: 2=3978 3=255 4=80 5=48616 6=10058 7=200 73=10058 78=3978 253=" + std::to_string(ten_o_clock_fit + 70) + "\n"
        "19: 0=9 1=1 2=" + t + " 7=10000 8=10000 9=5029 15=120 16=120 253=" + std::to_string(ten_o_clock_fit + 10)
            + " 254=0\n"
        "19: 0=9 1=1 2=" + std::to_string(ten_o_clock_fit + 10) + " 7=5000 8=0 9=10058 15=130 16=130 253="
            + std::to_string(ten_o_clock_fit + 15) + " 254=1\n"
        "19: 0=9 1=1 2=" + std::to_string(ten_o_clock_fit + 60) + " 7=15000 8=15000 9=38557 15=182 16=255 253="
            + std::to_string(ten_o_clock_fit + 75) + " 254=2\n"
        "18: 0=8 1=1 2=" + t + " 5=2 7=75000 8=25000 9=53645 14=17882 15=65535 16=159 17=255 18=61 19=100 20=168 "
          "21=300 25=0 26=3 124=17882 125=67056 253=" + std::to_string(ten_o_clock_fit + 75) + " 254=0\n"
        "34: 0=25000 1=1 2=0 3=26 4=1 5=" + std::to_string(ten_o_clock_fit + 75 + hour) + " 253="
            + std::to_string(ten_o_clock_fit + 75) + "\n");
}

TEST(fit_writer, each_value_is_held_by_its_field_or_left_out_and_counted)
{
    struct value_case {
        const char* what;
        sample_row values; // heart rate, speed (0.1 km/h), cadence, altitude (m), power
        // The record's raw heart rate, cadence, speed, enhanced speed,
        // altitude, enhanced altitude and power.
        std::vector<long long> raw;
        // Values left out of the record, and of the lap and the session that
        // hold this one sample and take their maxima and averages from it.
        int left_out_of_record;
        int left_out_of_figures;
    };
    const value_case cases[] = {
        {"ordinary values", {150, 360, 90, 100, 250}, {150, 90, 10000, 10000, 3000, 3000, 250}, 0, 0},
        {"a heart rate of 0 is no reading, and no lap has one", {0, 360, 90, 100, 250},
            {255, 90, 10000, 10000, 3000, 3000, 250}, 0, 0},
        {"the highest heart rate", {254, 0, 0, 0, 0}, {254, 0, 0, 0, 2500, 2500, 0}, 0, 0},
        // Out of the record, and of the lap's and the session's average and
        // maximum.
        {"a heart rate above 254", {255, 0, 0, 0, 0}, {255, 0, 0, 0, 2500, 2500, 0}, 1, 4},
        {"a negative heart rate", {-1, 0, 0, 0, 0}, {255, 0, 0, 0, 2500, 2500, 0}, 1, 0},
        // Out of the record and of the session's average and maximum.
        {"a cadence above 254", {150, 0, 255, 0, 0}, {150, 255, 0, 0, 2500, 2500, 0}, 1, 2},
        {"a negative power", {150, 0, 0, 0, -1}, {150, 0, 0, 0, 2500, 2500, 65535}, 1, 2},
        {"the highest power", {150, 0, 0, 0, 65534}, {150, 0, 0, 0, 2500, 2500, 65534}, 0, 0},
        {"a power beyond the field", {150, 0, 0, 0, 65535}, {150, 0, 0, 0, 2500, 2500, 65535}, 1, 2},
        // 235.9 km/h is 65.528 m/s; 236.0 km/h is 65.556 m/s, beyond the
        // plain field but held by the enhanced one: not counted.
        {"the fastest plain speed", {150, 2359, 0, 0, 0}, {150, 0, 65528, 65528, 2500, 2500, 0}, 0, 0},
        {"a speed for the enhanced field alone", {150, 2360, 0, 0, 0}, {150, 0, 65535, 65556, 2500, 2500, 0}, 0, 0},
        // A negative speed is counted once, although neither field holds it;
        // the session counts it as 0.
        {"a negative speed", {150, -10, 0, 0, 0}, {150, 0, 65535, 0xFFFFFFFF, 2500, 2500, 0}, 1, 0},
        // 2^31 - 1 tenths of a km/h are beyond 4294967.294 m/s: out of the
        // record, and of the session's average and maximum; the distance
        // before the first sample is 0, and the lap's and session's distance
        // (its speed over 5 s) is beyond the distance field too.
        {"a speed beyond both fields", {150, INT_MAX, 0, 0, 0}, {150, 0, 65535, 0xFFFFFFFF, 2500, 2500, 0}, 1, 4},
        {"the lowest altitude", {150, 0, 0, -500, 0}, {150, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"an altitude below -500 m", {150, 0, 0, -501, 0}, {150, 0, 0, 0, 65535, 0xFFFFFFFF, 0}, 1, 0},
        // 12606 m is stored as 65530; 12607 m as 65535 would read as none.
        {"the highest plain altitude", {150, 0, 0, 12606, 0}, {150, 0, 0, 0, 65530, 65530, 0}, 0, 0},
        {"an altitude for the enhanced field alone", {150, 0, 0, 12607, 0}, {150, 0, 0, 0, 65535, 65535, 0}, 0, 0},
    };
    const int fields[] = {fit_record::heart_rate.number, fit_record::cadence.number, fit_record::speed.number,
        fit_record::enhanced_speed.number, fit_record::altitude.number, fit_record::enhanced_altitude.number,
        fit_record::power.number};
    for (const value_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("11110010", 5, 5);
        part_spec part = part_at("20240316", "10:00:00.0", 0);
        part.rows = {c.values};
        built.add(part);
        const written_fit fit = write_fit(built.build());
        ASSERT_EQ(fit.fault, "");
        EXPECT_EQ(fit.left_out, c.left_out_of_record + c.left_out_of_figures);
        const std::vector<fit_read_message> records = messages_of(fit.file, fit_record::message);
        ASSERT_EQ(records.size(), 1u);
        for (std::size_t i = 0; i < c.raw.size(); ++i) {
            SCOPED_TRACE(fields[i]);
            EXPECT_EQ(records[0].raw(fields[i]), c.raw[i]);
        }
        EXPECT_EQ(records[0].raw(fit_record::distance.number), 0);
    }
}

TEST(fit_writer, a_series_the_workout_lacks_has_no_field)
{
    struct series_case {
        const char* what;
        const char* smode;
        int columns;
        sample_row values;
        std::string record;
        std::string session_figures; // its fields after total_timer_time, before its timestamp
    };
    const series_case cases[] = {
        {"heart rate alone", "00000000", 1, {150}, "3=150", "16=150 17=150 25=0 26=1"},
        {"cadence and power", "01010000", 3, {150, 90, 250}, "3=150 4=90 7=250",
            "16=150 17=150 18=90 19=90 20=250 21=250 25=0 26=1"},
        // Without speed there is no distance either.
        {"altitude alone", "00100000", 2, {150, 100}, "2=3000 3=150 78=3000", "16=150 17=150 25=0 26=1"},
        {"speed alone", "10000000", 2, {150, 360}, "3=150 5=0 6=10000 73=10000",
            "9=5000 14=10000 15=10000 16=150 17=150 25=0 26=1 124=10000 125=10000"},
        {"columns the SMode does not describe: heart rate alone", "11110000", 6, {150, 360, 90, 100, 250, 7}, "3=150",
            "16=150 17=150 25=0 26=1"},
    };
    for (const series_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built(c.smode, 5, c.columns);
        part_spec part = part_at("20240316", "10:00:00.0", 0);
        part.rows = {c.values};
        built.add(part);
        const written_fit fit = write_fit(built.build());
        ASSERT_EQ(fit.fault, "");
        const std::string t = std::to_string(ten_o_clock_fit);
        const std::string end = std::to_string(ten_o_clock_fit + 5);
        const std::string text = fit_messages_text(fit.file);
        EXPECT_NE(text.find("\n20: " + c.record + " 253=" + t + "\n"), std::string::npos) << text;
        EXPECT_NE(
            text.find("\n18: 0=8 1=1 2=" + t + " 5=0 7=5000 8=5000 " + c.session_figures + " 253=" + end + " 254=0\n"),
            std::string::npos)
            << text;
    }
}

TEST(fit_writer, times_that_no_fit_date_holds_are_left_out_and_counted)
{
    struct time_case {
        const char* what;
        const char* date;
        const char* start;
        long long record_time; // raw; 0xFFFFFFFF for none
        // The file's creation, the start event, the record, the lap's start
        // and end, the session's, the activity's end and its local time.
        int left_out;
    };
    const time_case cases[] = {
        {"the FIT epoch", "19891231", "0:00:00.0", 0xFFFFFFFF, 9},
        // Smaller values count the seconds since a device was switched on.
        // The ends of the lap, the session and the activity, 5 s later, are
        // held.
        {"the second before the first FIT date", "19980703", "21:24:15.0", 0xFFFFFFFF, 5},
        {"the first FIT date", "19980703", "21:24:16.0", fit_first_date, 0},
        // 2126-02-06T06:28:14Z is the last; the lap, the session and the
        // activity end 5 s after it.
        {"the last FIT date", "21260206", "6:28:14.0", 0xFFFFFFFE, 4},
        {"beyond the last FIT date", "21300101", "0:00:00.0", 0xFFFFFFFF, 9},
    };
    for (const time_case& c : cases) {
        SCOPED_TRACE(c.what);
        joined_recording built("00000000", 5, 1);
        built.add(part_at(c.date, c.start, 1));
        const written_fit fit = write_fit(built.build(time_zone::fixed_offset(0)));
        ASSERT_EQ(fit.fault, "");
        EXPECT_EQ(fit.left_out, c.left_out);
        const std::vector<fit_read_message> records = messages_of(fit.file, fit_record::message);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].raw(fit_record::timestamp.number), c.record_time);
    }
}

TEST(fit_writer, elapsed_times_beyond_49_days_are_left_out_and_counted)
{
    // 1200 samples an hour apart last 4,320,000 s, beyond the 4,294,967.294 s
    // that an elapsed or timer time holds: out of the one lap (2), the
    // session (2) and the activity (1).
    joined_recording built("00000000", 3600, 1);
    built.add(part_at("20240316", "10:00:00.0", 1200));
    const written_fit fit = write_fit(built.build());
    ASSERT_EQ(fit.fault, "");
    EXPECT_EQ(fit.left_out, 5);
    const std::vector<fit_read_message> sessions = messages_of(fit.file, fit_session::message);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].raw(fit_session::total_elapsed_time.number), 0xFFFFFFFF);
    EXPECT_EQ(sessions[0].raw(fit_session::total_timer_time.number), 0xFFFFFFFF);
}

TEST(fit_writer, every_thread_count_writes_the_same_bytes_across_blocks_and_pauses)
{
    // Parts whose pauses fall on the first sample of a block, within a
    // block and on its last sample, over several blocks of records, with
    // speeds that add up to distances across them.
    const std::size_t block = fit_block_records;
    joined_recording built("11000010", 1, 3);
    const std::size_t sizes[] = {block, block / 2, block / 2 - 1, 1, 3 * block + 17};
    long long start = 6 * hour;
    for (std::size_t p = 0; p < std::size(sizes); ++p) {
        part_spec part;
        part.date = "20240316";
        char start_text[64];
        std::snprintf(start_text, sizeof start_text, "%lld:%02lld:%02lld.0", start / hour, start / 60 % 60, start % 60);
        part.start = start_text;
        for (std::size_t i = 0; i < sizes[p]; ++i)
            part.rows.push_back(
                {static_cast<int>(100 + i % 60), static_cast<int>(i * 37 % 500), static_cast<int>(i % 90)});
        part.lap_times = {3000};
        built.add(part);
        start += static_cast<long long>(sizes[p]) + 60;
    }
    const workout w = built.build();
    ASSERT_EQ(w.pauses().size(), std::size(sizes) - 1);
    const written_fit one = write_fit(w, 1);
    ASSERT_EQ(one.fault, "");
    EXPECT_EQ(one.file.messages.size(), 1 + 1 + w.sample_count() + 2 * w.pauses().size() + w.laps().size() + 2);
    for (const unsigned threads : {2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        const written_fit many = write_fit(w, threads);
        EXPECT_TRUE(many.bytes == one.bytes);
        EXPECT_EQ(many.left_out, one.left_out);
    }
}

TEST(fit_writer, the_header_announces_the_data_and_both_crcs_check)
{
    joined_recording built("11110010", 5, 5);
    part_spec part = part_at("20240316", "10:00:00.0", 0);
    part.rows = {{150, 360, 90, 100, 250}, {151, 370, 91, 101, 251}};
    built.add(part);
    const written_fit fit = write_fit(built.build());
    ASSERT_EQ(fit.fault, "");
    EXPECT_EQ(fit.file.header_size, 14);
    EXPECT_EQ(fit.file.protocol_version, 0x20);
    EXPECT_EQ(fit.file.data_size, fit.bytes.size() - 14 - 2);
    // The reader checks the header's CRC and the file's; any byte changed
    // breaks one of them.
    for (std::size_t at = 0; at < fit.bytes.size(); ++at) {
        std::string broken = fit.bytes;
        broken[at] = static_cast<char>(broken[at] ^ 0x10);
        fit_read_file file;
        EXPECT_NE(read_fit(broken, file), "") << "byte " << at;
    }
}

} // namespace
