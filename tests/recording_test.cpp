// The recording itself: a fresh recording, the lap table, the sample list and the
// two conversions of the time unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "recording.h"
#include "test_helpers.h"
#include "time_text.h"

namespace {

template <typename T, std::size_t N>
bool all_zero(const T (&values)[N])
{
    return std::all_of(values, values + N, [](const T& value) { return value == T{}; });
}

bool is_fresh_lap(const lap& entry)
{
    return entry.time == 0 && all_zero(entry.values) && entry.note[0] == '\0';
}

void expect_fresh(const recording& record)
{
    EXPECT_EQ(0, record.hrd_cols);
    EXPECT_EQ("", record.path);
    EXPECT_TRUE(record.has_summary123);
    EXPECT_EQ(0, record.lap_count);
    for (int i = 0; i < max_laps; ++i)
        EXPECT_TRUE(is_fresh_lap(record.laps[i])) << "lap " << i;
    EXPECT_TRUE(record.hrdata.empty());
    EXPECT_EQ(record.hrdata.begin(), record.hrdata.end());
    EXPECT_EQ(record.params, params{});
    EXPECT_STREQ("", record.note);
    EXPECT_TRUE(all_zero(record.summary123));
    EXPECT_TRUE(all_zero(record.summary_th));
    EXPECT_TRUE(all_zero(record.hrzones));
    EXPECT_TRUE(all_zero(record.trip));
}

TEST(recording, fresh_recording_is_empty)
{
    const recording record;
    expect_fresh(record);
}

// The constructor must set every field itself: a record built over memory
// full of stale bytes is as empty as one built over zeroed memory.
TEST(recording, fresh_recording_owes_nothing_to_its_memory)
{
    alignas(recording) unsigned char storage[sizeof(recording)];
    std::memset(storage, 0xA5, sizeof storage);
    const recording* record = new (storage) recording;
    expect_fresh(*record);
    record->~recording();
}

// Every one of the 22 values counts; a text counts up to its end, its last
// character too, and not what a longer text left behind it.
TEST(recording, params_are_equal_when_all_22_values_are)
{
    using change = void (*)(params&);
    const change changes[] = {
        [](params& p) { p.version_no = 1; },
        [](params& p) { p.monitor = 1; },
        [](params& p) { p.smode[0] = '1'; },
        [](params& p) { p.date_str[0] = '2'; },
        [](params& p) { p.starttime_str[0] = '9'; },
        [](params& p) { p.length = 1; },
        [](params& p) { p.interval = 1; },
        [](params& p) { p.upper[0] = 1; },
        [](params& p) { p.upper[2] = 1; },
        [](params& p) { p.lower[1] = 1; },
        [](params& p) { p.timer[0][0] = '0'; },
        [](params& p) { p.timer[2][0] = ':'; },
        [](params& p) { p.active_limit = 1; },
        [](params& p) { p.max_hr = 1; },
        [](params& p) { p.rest_hr = 1; },
        [](params& p) { p.start_delay = 1; },
        [](params& p) { p.vo2max = 1; },
        [](params& p) { p.weight = 1; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        params changed;
        changes[i](changed);
        EXPECT_FALSE(changed == params{});
        EXPECT_TRUE(changed != params{});
    }
    params longer_text_before;
    copy_text(longer_text_before.date_str, short_text_width, "20240317");
    copy_text(longer_text_before.date_str, short_text_width, "2024");
    params shorter;
    copy_text(shorter.date_str, short_text_width, "2024");
    EXPECT_EQ(longer_text_before, shorter);
    params next_day;
    copy_text(next_day.date_str, short_text_width, "20240318");
    params day;
    copy_text(day.date_str, short_text_width, "20240317");
    EXPECT_FALSE(day == next_day);
}

// The table hands out laps as they are written; every lap not written stays
// all zeros with an empty note, and a written lap keeps its values while
// the table grows.
TEST(recording, lap_table_keeps_written_laps_and_zeros_the_rest)
{
    recording record;
    record.laps[0].time = 11;
    std::strcpy(record.laps[0].note, "first");
    record.laps[600].values[26] = 22;
    record.laps[max_laps - 1].time = 33;
    std::strcpy(record.laps[max_laps - 1].note, "last");

    const recording& read_only = record;
    EXPECT_EQ(11, read_only.laps[0].time);
    EXPECT_STREQ("first", read_only.laps[0].note);
    EXPECT_EQ(22, read_only.laps[600].values[26]);
    EXPECT_EQ(33, read_only.laps[max_laps - 1].time);
    EXPECT_STREQ("last", read_only.laps[max_laps - 1].note);
    for (int i = 0; i < max_laps; ++i) {
        const bool written = i == 0 || i == 600 || i == max_laps - 1;
        EXPECT_TRUE(written || is_fresh_lap(read_only.laps[i])) << "lap " << i;
    }
}

TEST(recording, samples_keep_the_order_they_were_added_in)
{
    recording record;
    add_sample(record, 1, 2, 3, 4, 5, 6);
    add_sample(record, -1, -2, -3, -4, -5, -6);
    add_sample(record, INT_MAX, INT_MIN, 0, 0, 0, 7);
    EXPECT_EQ(samples_of(record),
        (std::vector<sample_values>{{1, 2, 3, 4, 5, 6}, {-1, -2, -3, -4, -5, -6}, {INT_MAX, INT_MIN, 0, 0, 0, 7}}));
    EXPECT_EQ(3u, record.hrdata.size());
}

sample_values numbered_sample(int i)
{
    return {i, i + 1, i + 2, i + 3, -i, i % 7};
}

void add_numbered_samples(recording& record, int first, int count)
{
    for (int i = first; i < first + count; ++i) {
        const sample_values values = numbered_sample(i);
        add_sample(record, values[0], values[1], values[2], values[3], values[4], values[5]);
    }
}

// Whether the record holds exactly the numbered samples 0 to count - 1.
testing::AssertionResult holds_numbered_samples(const recording& record, int count)
{
    int index = 0;
    for (const sample& row : record.hrdata) {
        const sample_values expected = numbered_sample(index);
        if (!std::equal(expected.begin(), expected.end(), row.col))
            return testing::AssertionFailure() << "sample " << index << " holds wrong values";
        ++index;
    }
    if (index != count || record.hrdata.size() != static_cast<std::size_t>(count))
        return testing::AssertionFailure() << index << " samples instead of " << count;
    return testing::AssertionSuccess();
}

// Enough samples to fill many chunks of the record's storage: none is lost,
// reordered or overwritten where one chunk ends and the next begins.
TEST(recording, long_sample_list_keeps_every_sample_in_order)
{
    constexpr int count = 300000;
    recording record;
    add_numbered_samples(record, 0, count);
    EXPECT_TRUE(holds_numbered_samples(record, count));
}

// Values that need more than 16 bits, or a sign, among rows that need
// fewer, at the start, inside and at the end of chunks: every value is kept.
TEST(recording, values_beyond_16_bits_are_kept_wherever_they_come)
{
    const int odd_values[] = {65535, 65536, -1, INT_MIN, INT_MAX, 100000};
    const std::size_t positions[] = {0, 1, 15, 16, 17, 47, 48, 200};
    for (const std::size_t position : positions) {
        for (const int value : odd_values) {
            SCOPED_TRACE(testing::Message() << value << " in sample " << position);
            recording record;
            std::vector<sample_values> expected;
            for (std::size_t i = 0; i < 300; ++i) {
                sample_values row = {static_cast<int>(i), 1, 2, 3, 65535, 0};
                if (i == position)
                    row[i % sample_columns] = value;
                add_sample(record, row[0], row[1], row[2], row[3], row[4], row[5]);
                expected.push_back(row);
            }
            EXPECT_EQ(samples_of(record), expected);
        }
    }
}

// Splicing behind a partly filled last chunk, then appending again, in
// lengths around the chunk sizes: every sample stays in order, and the list
// given up is left empty.
TEST(recording, spliced_samples_follow_in_order_and_leave_the_source_empty)
{
    const int lengths[][3] = {
        {0, 0, 0}, {0, 5, 0}, {5, 0, 3}, {16, 16, 16}, {17, 1, 40}, {1, 300000, 7}, {70000, 65537, 1}};
    for (const auto& length : lengths) {
        SCOPED_TRACE(testing::Message() << length[0] << " + " << length[1] << " + " << length[2]);
        recording record;
        recording other;
        add_numbered_samples(record, 0, length[0]);
        add_numbered_samples(other, length[0], length[1]);
        record.hrdata.splice(other.hrdata);
        add_numbered_samples(record, length[0] + length[1], length[2]);
        EXPECT_TRUE(holds_numbered_samples(record, length[0] + length[1] + length[2]));
        EXPECT_TRUE(other.hrdata.empty());
        EXPECT_EQ(other.hrdata.begin(), other.hrdata.end());
    }
}

struct str2int_case {
    const char* text;
    int expected;
};

TEST(recording, time_str2int_converts_time_text_to_tenths)
{
    const str2int_case cases[] = {
        {"1:00:00.0", 36000}, {"0:01:02.3", 623}, {"0:00:00.0", 0},
        {"0:00:01.25", 35},                           // the fraction is a whole number of tenths
        {"10:00:00.0", 360000}, {"0:75:90.0", 45900}, // minutes and seconds are not limited to 59
        {" 1: 2: 3. 4", 37234},                       // each part skips its leading white space
        {"12:34:56.7\tjunk", 452967},                 // text after the fraction is ignored
        // Negative parts: each sign belongs to its own part only.
        {"-1:00:00.0", -36000}, {"0:00:00.-5", -5}, {"-0:30:00.0", 18000}, {"1:-1:00.0", 35400},
        // A missing separator moves to the end of the text, so that part and
        // every later one read 0.
        {"", 0}, {"abc", 0}, {"::.", 0}, {"5", 180000}, {"1:30", 54000}, {"1:30:15", 54150},
        {"1:30.5", 54000},    // the '.' is searched only after the second ':'
        {"1:2.5:3.4", 37234}, // ... and after it, not before it
        // 32-bit two's complement wrap.
        {"59652:19:24.7", INT_MAX}, {"59652:19:24.8", INT_MIN}, {"60000:00:00.0", -2134967296},
        {"0:00:01.2147483647", INT_MIN + 9}, {"99999999999:00:00.0", -36000}, // saturated hours times 36000, wrapped
    };
    for (const str2int_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(c.expected, time_str2int(c.text));
    }
}

struct int2str_case {
    int tenths;
    const char* expected;
};

TEST(recording, time_int2str_formats_tenths_as_time_text)
{
    const int2str_case cases[] = {
        {0, "0:00:00.0"},
        {1, "0:00:00.1"},
        {599, "0:00:59.9"},
        {623, "0:01:02.3"},
        {35999, "0:59:59.9"},
        {36000, "1:00:00.0"},
        {360000, "10:00:00.0"},
        {864000, "24:00:00.0"}, // hours never wrap into days
        {INT_MAX, "59652:19:24.7"},
        // Truncating division: every part takes the sign of the value.
        {-5, "0:00:00.-5"},
        {-623, "0:-1:-2.-3"},
        {-36000, "-1:00:00.0"},
        {-36623, "-1:-1:-2.-3"},
        {INT_MIN, "-59652:-19:-24.-8"},
    };
    for (const int2str_case& c : cases) {
        SCOPED_TRACE(c.tenths);
        EXPECT_STREQ(c.expected, time_int2str(c.tenths));
    }
}

TEST(recording, time_text_converts_back_to_every_value_from_zero_up)
{
    const int values[] = {0, 1, 9, 10, 599, 600, 35999, 36000, 863999, 123456789, INT_MAX - 1, INT_MAX};
    for (const int value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(value, time_str2int(time_int2str(value)));
    }
}

} // namespace

TEST(recording, without_date_samples_or_laps_holds_no_recording)
{
    recording undated;
    EXPECT_FALSE(holds_recording(undated));
    copy_text(undated.params.smode, sizeof undated.params.smode, "11111100");
    undated.params.length = 600;
    EXPECT_FALSE(holds_recording(undated));
    recording dated;
    copy_text(dated.params.date_str, sizeof dated.params.date_str, "x");
    EXPECT_TRUE(holds_recording(dated));
    recording with_samples;
    add_sample(with_samples, 1, 0, 0, 0, 0, 0);
    EXPECT_TRUE(holds_recording(with_samples));
    recording with_laps;
    with_laps.lap_count = 1;
    EXPECT_TRUE(holds_recording(with_laps));
}
