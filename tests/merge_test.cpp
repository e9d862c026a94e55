// Copying a recording into a fresh record and appending recordings on one
// time line.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "fileinfo.h"
#include "test_helpers.h"

namespace {

// The exact text a merge is expected to print when laps no longer fit; each limit case below
// compares the whole captured output either to this or to an empty string.
const char warning[] = "\n! WARNING: more than 1024 laps, further laps are left out";

// Gives every field a value derived from base, so that two records filled
// with different bases differ everywhere.
void fill_header(fileinfo& record, int base)
{
    // With base 1 the header reads as filename "rec1.hrm", date "20241" and start "1:00:00.0", so
    // records filled from different bases differ in every text field too.
    const std::string tag = std::to_string(base);
    record.hrd_cols = 4;
    copy_text(record.filename, sizeof record.filename, ("rec" + tag + ".hrm").c_str());
    copy_text(record.date_str, sizeof record.date_str, ("2024" + tag).c_str());
    copy_text(record.starttime_str, sizeof record.starttime_str, (tag + ":00:00.0").c_str());
    // Left false here so that a test can set it on the second record alone and check that the
    // merged header keeps the first's value.
    record.has_summary123 = false;
    record.version_no = base + 1;
    record.monitor = base + 2;
    copy_text(record.smode, sizeof record.smode, ("S" + tag).c_str());
    record.length = base + 3;
    record.interval = base + 4;
    for (int i = 0; i < 3; ++i) {
        record.upper[i] = base + 10 + i;
        record.lower[i] = base + 20 + i;
        copy_text(record.timer[i], sizeof record.timer[i], ("T" + tag + std::to_string(i)).c_str());
    }
    record.active_limit = base + 5;
    record.max_hr = base + 6;
    record.rest_hr = base + 7;
    record.start_delay = base + 8;
    record.vo2max = base + 9;
    record.weight = base + 30;
    copy_text(record.note, sizeof record.note, ("note " + tag).c_str());
}

void fill_arrays(fileinfo& record, int base)
{
    // Each summary value is base times its position, so base 1 gives 1, 2, 3 and base 100 gives
    // 100, 200, 300; a sum of the two then reads 101, 202, 303.
    for (int i = 0; i < summary123_count; ++i)
        record.summary123[i] = base * (i + 1);
    for (int i = 0; i < summary_th_count; ++i)
        record.summary_th[i] = base * (i + 1);
    for (int i = 0; i < hrzone_count; ++i)
        record.hrzones[i] = base + 40 + i;
    // Trip values run from base + 60, so base 1 gives 61 to 68 and base 100 gives 160 to 167.
    for (int i = 0; i < trip_count; ++i)
        record.trip[i] = base + 60 + i;
}

// Adds laps at these times; lap values derive from the time, and every
// second lap has a note naming its time.
void add_laps(fileinfo& record, const std::vector<int>& times)
{
    // Writes at laps[lap_count] without a bounds check, so callers keep the total below the table
    // size of max_laps.
    for (const int time : times) {
        lap& added = record.laps[record.lap_count];
        added.time = time;
        for (int v = 0; v < lap_value_count; ++v)
            added.values[v] = time % 100000 + v + 1;
        // The note depends on the record's running lap count, not on the position in times, so one
        // record filled by several calls still alternates.
        if (record.lap_count % 2 == 1)
            copy_text(added.note, sizeof added.note, ("lap at " + std::to_string(time)).c_str());
        ++record.lap_count;
    }
}

void add_samples(fileinfo& record, int first, int count)
{
    // Each row starts at i and counts up, so add_samples(record, 10, 1) adds the single row {10,
    // 11, 12, 13, 14, 15}.
    for (int i = first; i < first + count; ++i)
        record.add_sample(i, i + 1, i + 2, i + 3, i + 4, i + 5);
}

// Laps go at base + 100, + 200 and + 300, and the three sample rows start at base.
void fill_record(fileinfo& record, int base)
{
    fill_header(record, base);
    fill_arrays(record, base);
    add_laps(record, {base + 100, base + 200, base + 300});
    add_samples(record, base, 3);
}

std::vector<int> lap_times(const fileinfo& record)
{
    std::vector<int> times;
    for (int i = 0; i < record.lap_count; ++i)
        times.push_back(record.laps[i].time);
    return times;
}

std::vector<std::string> lap_notes(const fileinfo& record)
{
    std::vector<std::string> notes;
    for (int i = 0; i < record.lap_count; ++i)
        notes.emplace_back(record.laps[i].note);
    return notes;
}

// The header values and the note: what a merge keeps of the first recording.
void expect_same_header(const fileinfo& expected, const fileinfo& actual)
{
    // Length is left out here because a merge sums it; expect_same_recording compares it on its
    // own.
    EXPECT_EQ(actual.hrd_cols, expected.hrd_cols);
    EXPECT_STREQ(actual.date_str, expected.date_str);
    EXPECT_STREQ(actual.starttime_str, expected.starttime_str);
    EXPECT_EQ(actual.has_summary123, expected.has_summary123);
    EXPECT_EQ(actual.version_no, expected.version_no);
    EXPECT_EQ(actual.monitor, expected.monitor);
    EXPECT_STREQ(actual.smode, expected.smode);
    EXPECT_EQ(actual.interval, expected.interval);
    EXPECT_EQ(as_vector(actual.upper), as_vector(expected.upper));
    EXPECT_EQ(as_vector(actual.lower), as_vector(expected.lower));
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(actual.timer[i], expected.timer[i]);
    EXPECT_EQ(actual.active_limit, expected.active_limit);
    EXPECT_EQ(actual.max_hr, expected.max_hr);
    EXPECT_EQ(actual.rest_hr, expected.rest_hr);
    EXPECT_EQ(actual.start_delay, expected.start_delay);
    EXPECT_EQ(actual.vo2max, expected.vo2max);
    EXPECT_EQ(actual.weight, expected.weight);
    EXPECT_STREQ(actual.note, expected.note);
}

// Every field but the filename and the reader's state.
void expect_same_recording(const fileinfo& expected, const fileinfo& actual)
{
    expect_same_header(expected, actual);
    EXPECT_EQ(actual.length, expected.length);
    ASSERT_EQ(actual.lap_count, expected.lap_count);
    for (int i = 0; i < expected.lap_count; ++i) {
        SCOPED_TRACE(testing::Message() << "lap " << i);
        EXPECT_EQ(actual.laps[i].time, expected.laps[i].time);
        EXPECT_EQ(as_vector(actual.laps[i].values), as_vector(expected.laps[i].values));
        EXPECT_STREQ(actual.laps[i].note, expected.laps[i].note);
    }
    EXPECT_EQ(as_vector(actual.summary123), as_vector(expected.summary123));
    EXPECT_EQ(as_vector(actual.summary_th), as_vector(expected.summary_th));
    EXPECT_EQ(as_vector(actual.hrzones), as_vector(expected.hrzones));
    EXPECT_EQ(as_vector(actual.trip), as_vector(expected.trip));
    EXPECT_EQ(samples_of(actual), samples_of(expected));
}

// Each test starts from three fresh records; result is filled by assigning one recording and then
// appending others with +=.
class merge_test : public testing::Test {
protected:
    fileinfo result;
    fileinfo first;
    fileinfo second;
};

// The twin is filled exactly as first is, so that comparing the two afterwards shows the copy did
// not change its source.
TEST_F(merge_test, copy_takes_everything_but_the_filename_into_new_nodes)
{
    fill_record(first, 1);
    fileinfo twin;
    fill_record(twin, 1);
    result = first;

    expect_same_recording(first, result);
    // first's filename is "rec1.hrm", yet the copy's is empty.
    EXPECT_STREQ(result.filename, "");
    // The source stays as it was, and the copy owns its own sample nodes.
    expect_same_recording(twin, first);
    // Walks both sample lists in step from the node after each head and stops at the end of the
    // shorter one; distinct addresses show that no node is shared.
    for (const sample *copied = result.hrdata_head->next, *source = first.hrdata_head->next;
         copied != nullptr && source != nullptr; copied = copied->next, source = source->next)
        EXPECT_NE(copied, source);
}

// Traced: result ends at 36000, so the marker goes there and the second's laps 6000 and 18000
// become 42000 and 54000.
TEST_F(merge_test, appended_laps_follow_a_marker_on_one_time_line)
{
    add_laps(result, {12000, 24000, 36000});
    result.length = 36000;
    add_laps(second, {6000, 18000});
    second.length = 18000;
    result += second;

    EXPECT_EQ(lap_times(result), (std::vector<int>{12000, 24000, 36000, 36000, 42000, 54000}));
    EXPECT_EQ(lap_notes(result), (std::vector<std::string>{"", "lap at 24000", "", "FILES MERGED HERE!", "",
                                                           "lap at 18000"}));
    // The marker lap carries no values of its own: all of them are zero.
    EXPECT_EQ(as_vector(result.laps[3].values), std::vector<int>(lap_value_count, 0));
    EXPECT_EQ(as_vector(result.laps[5].values), as_vector(second.laps[1].values));
    EXPECT_EQ(result.length, 54000);
}

TEST_F(merge_test, totals_are_summed_limits_zones_and_header_kept_trips_totalled)
{
    fill_record(first, 1);
    fill_record(second, 100);
    // More columns than the first has, to show that the merged column count does not follow the
    // second.
    second.hrd_cols = 6;
    second.has_summary123 = true;
    fileinfo twin;
    fill_record(twin, 1);
    result = first;
    result += second;

    // Six- and two-value rows are sums, four-value rows the first's.
    EXPECT_EQ(as_vector(result.summary123),
              (std::vector<int>{101,  202,  303,  404,  505,  606,  7,    8,    9,    10,   1111,
                                1212, 1313, 1414, 1515, 1616, 17,   18,   19,   20,   2121, 2222,
                                2323, 2424, 2525, 2626, 27,   28,   29,   30,   3131, 3232}));
    // The threshold rows behave like summary123: the six- and two-value rows are summed and the
    // four-value row is the first's.
    EXPECT_EQ(as_vector(result.summary_th), (std::vector<int>{101, 202, 303, 404, 505, 606, 7, 8, 9, 10, 1111, 1212}));
    EXPECT_EQ(as_vector(result.hrzones), as_vector(first.hrzones));
    // Averages weighted by the trip times 63 and 162: (64 * 63 + 163 * 162) /
    // 225 = 135.3 and (66 * 63 + 165 * 162) / 225 = 137.3.
    EXPECT_EQ(as_vector(result.trip), (std::vector<int>{221, 223, 225, 135, 164, 137, 166, 167}));
    EXPECT_EQ(result.length, first.length + second.length);
    // hrd_cols stays the first's although the second has more columns.
    expect_same_header(twin, result);
    // The first's three rows come first, then the second's three, in their original order.
    EXPECT_EQ(samples_of(result), (std::vector<sample_values>{{1, 2, 3, 4, 5, 6},
                                                              {2, 3, 4, 5, 6, 7},
                                                              {3, 4, 5, 6, 7, 8},
                                                              {100, 101, 102, 103, 104, 105},
                                                              {101, 102, 103, 104, 105, 106},
                                                              {102, 103, 104, 105, 106, 107}}));
}

// The second has arrays and a length but no laps and no samples, so only the marker is added, at
// the first's length of 1000.
TEST_F(merge_test, recording_without_laps_or_samples_adds_the_marker_alone)
{
    add_laps(first, {400, 800});
    add_samples(first, 1, 2);
    first.length = 1000;
    result = first;
    fill_arrays(second, 100);
    second.length = 500;
    result += second;

    EXPECT_EQ(lap_times(result), (std::vector<int>{400, 800, 1000}));
    EXPECT_EQ(lap_notes(result), (std::vector<std::string>{"", "lap at 800", "FILES MERGED HERE!"}));
    EXPECT_EQ(samples_of(result), samples_of(first));
    // The first's arrays are all zero, so the merged values equal the second's: 0 + 100 and 0 +
    // 100 * 12 = 1200.
    EXPECT_EQ(result.summary123[0], 100);
    EXPECT_EQ(result.summary_th[11], 1200);
    EXPECT_EQ(as_vector(result.trip), as_vector(second.trip));
    EXPECT_EQ(result.length, 1500);
}

// Traced: the second's laps are moved on by 1000 and its marker sits at 1000; the third's laps are
// moved on by 1000 + 2000 = 3000 and its marker sits at 3000.
TEST_F(merge_test, three_recordings_line_up_end_to_end)
{
    fileinfo third;
    add_laps(first, {100});
    first.length = 1000;
    add_samples(first, 10, 1);
    add_laps(second, {500, 1500});
    second.length = 2000;
    add_samples(second, 20, 2);
    add_laps(third, {250, 2750});
    third.length = 3000;
    add_samples(third, 30, 1);
    result = first;
    result += second;
    result += third;

    EXPECT_EQ(lap_times(result), (std::vector<int>{100, 1000, 1500, 2500, 3000, 3250, 5750}));
    EXPECT_EQ(lap_notes(result), (std::vector<std::string>{"", "FILES MERGED HERE!", "", "lap at 1500",
                                                           "FILES MERGED HERE!", "", "lap at 2750"}));
    EXPECT_EQ(result.length, 6000);
    EXPECT_EQ(samples_of(result), (std::vector<sample_values>{{10, 11, 12, 13, 14, 15},
                                                              {20, 21, 22, 23, 24, 25},
                                                              {21, 22, 23, 24, 25, 26},
                                                              {30, 31, 32, 33, 34, 35}}));
}

// A recording with no sample rows contributes no column count; the first one that has rows sets
// the merged count, and later ones leave it as it is.
TEST_F(merge_test, column_count_is_the_first_that_any_sample_row_gave)
{
    struct columns_case {
        const char* what;
        std::vector<int> columns; // per recording in merge order; 0: no samples
        int expected;
    };
    const columns_case cases[] = {
        {"later recording with more columns", {3, 6}, 3},
        {"later recording with fewer columns", {6, 2}, 6},
        {"first without samples takes the next one's", {0, 5}, 5},
        {"and keeps it against later ones", {0, 5, 6}, 5},
        {"several without samples before the first with", {0, 0, 4, 2}, 4},
        {"none with samples", {0, 0}, 0},
    };
    for (const columns_case& c : cases) {
        SCOPED_TRACE(c.what);
        fileinfo merged;
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            fileinfo recording;
            recording.hrd_cols = c.columns[i];
            if (c.columns[i] > 0)
                add_samples(recording, 1, 1);
            // The first recording is copied in and later ones are appended, the same order as in
            // the other tests.
            if (i == 0)
                merged = recording;
            else
                merged += recording;
        }
        EXPECT_EQ(merged.hrd_cols, c.expected);
    }
}

// Sums are taken modulo 2^32: INT_MAX + 1 gives INT_MIN, and INT_MIN + -1 gives INT_MAX.
TEST_F(merge_test, sums_length_and_lap_times_wrap_around)
{
    first.length = INT_MAX;
    first.summary123[0] = INT_MAX;
    first.summary123[31] = INT_MIN;
    first.summary_th[0] = INT_MIN;
    result = first;
    second.length = 1;
    second.summary123[0] = 1;
    second.summary123[31] = -1;
    second.summary_th[0] = -1;
    add_laps(second, {INT_MAX});
    result += second;

    EXPECT_EQ(result.length, INT_MIN);
    EXPECT_EQ(result.summary123[0], INT_MIN);
    EXPECT_EQ(result.summary123[31], INT_MAX);
    EXPECT_EQ(result.summary_th[0], INT_MAX);
    // The marker sits at the first's length, INT_MAX, and the second's lap at INT_MAX is moved on
    // by INT_MAX, wrapping to -2.
    EXPECT_EQ(lap_times(result), (std::vector<int>{INT_MAX, -2}));
}

// Appends a recording of other_laps laps and length 100000 to merged, and
// returns what that printed.
std::string merge_output(fileinfo& merged, int other_laps)
{
    // One call per lap, so the laps fall at 10, 20, 30 and so on, and every second one gets a
    // note.
    fileinfo other;
    for (int i = 0; i < other_laps; ++i)
        add_laps(other, {10 * (i + 1)});
    other.length = 100000;
    // Captures stdout so that the test can see whether the merge printed the warning.
    testing::internal::CaptureStdout();
    merged += other;
    return testing::internal::GetCapturedStdout();
}

void add_lap_count(fileinfo& record, int count)
{
    // Gives the laps the times 0 to count - 1; only the number of laps matters to the callers.
    for (int i = 0; i < count; ++i)
        add_laps(record, {i});
}

// The cases show a table of max_laps entries: 1000 laps, the marker and 23 more fill it exactly
// without a warning.
TEST_F(merge_test, laps_beyond_the_table_are_left_out_with_one_warning)
{
    struct limit_case {
        int laps_before;
        int other_laps;
        const char* output;
    };
    const limit_case cases[] = {
        {1000, 23, ""},      // marker and laps fill the table exactly
        {1000, 24, warning}, // one lap too many
        {1000, 300, warning},
        {1023, 0, ""},      // the marker is the last lap
        {1023, 1, warning}, // the marker fits, the lap does not
        {1024, 5, warning}, // full before, and nothing left out so far
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.laps_before << " laps, then " << c.other_laps);
        fileinfo merged;
        add_lap_count(merged, c.laps_before);
        merged.length = 7;
        EXPECT_EQ(merge_output(merged, c.other_laps), c.output);
        // A full table caps the count; whatever does not fit is dropped rather than overwriting
        // earlier laps.
        EXPECT_EQ(merged.lap_count, std::min(max_laps, c.laps_before + 1 + c.other_laps));
        // The length is summed in full even when laps are dropped.
        EXPECT_EQ(merged.length, 100007);
    }
}

// The first merge fills the table exactly and prints nothing; the second drops its marker and lap
// and prints the warning; the third drops laps again but prints nothing more.
TEST_F(merge_test, laps_left_out_after_an_exact_fill_are_reported)
{
    add_lap_count(result, 1000);
    std::string output = merge_output(result, 23);
    output += merge_output(result, 1);
    output += merge_output(result, 1);
    EXPECT_EQ(output, warning);
}

// After the first merge the marker is at index 1000 and 23 of its 30 laps fit; the next two merges
// fit no laps at all, but everything else is still merged.
TEST_F(merge_test, full_lap_table_still_merges_everything_else)
{
    add_lap_count(result, 1000);
    result.length = 1;
    std::string output = merge_output(result, 30);
    output += merge_output(result, 5);
    second.length = 2;
    add_samples(second, 5, 2);
    second.summary123[0] = 9;
    second.trip[7] = 8;
    testing::internal::CaptureStdout();
    result += second;
    output += testing::internal::GetCapturedStdout();

    EXPECT_EQ(output, warning);
    ASSERT_EQ(result.lap_count, max_laps);
    EXPECT_STREQ(result.laps[1000].note, "FILES MERGED HERE!");
    // The last lap that fit is the first appended recording's 23rd, moved on.
    EXPECT_EQ(result.laps[max_laps - 1].time, 230 + 1);
    EXPECT_EQ(result.length, 1 + 100000 + 100000 + 2);
    // result had no samples of its own, so its rows are exactly the ones appended from second.
    EXPECT_EQ(samples_of(result), samples_of(second));
    EXPECT_EQ(result.summary123[0], 9);
    // result's trip values were all zero, so the merged value is the second's 8.
    EXPECT_EQ(result.trip[7], 8);
}

} // namespace
