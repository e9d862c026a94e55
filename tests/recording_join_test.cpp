// Taking the first part of a join and appending later parts on one time
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "console.h"
#include "recording.h"
#include "recording_join.h"
#include "test_helpers.h"

namespace {

// The exact text the join writes to the console when laps stop fitting; tests compare the whole
// console output against it, so the leading newline must match too.
const char warning[] = "\n! WARNING: more than 1024 laps, further laps are left out";

// Gives every field a value derived from base, so that two records filled
// with different bases differ everywhere.
void fill_header(recording& record, int base)
{
    // The base as text goes into every string field, so records filled with bases 1 and 100 differ
    // in their strings as well as their numbers.
    const std::string tag = std::to_string(base);
    record.hrd_cols = 4;
    record.path = "rec" + tag + ".hrm";
    copy_text(record.params.date_str, sizeof record.params.date_str, ("2024" + tag).c_str());
    copy_text(record.params.starttime_str, sizeof record.params.starttime_str, (tag + ":00:00.0").c_str());
    // Left false here so that a test can set it on a later part and check that the join keeps the
    // first part's value.
    record.has_summary123 = false;
    record.params.version_no = base + 1;
    record.params.monitor = base + 2;
    copy_text(record.params.smode, sizeof record.params.smode, ("S" + tag).c_str());
    record.params.length = base + 3;
    record.params.interval = base + 4;
    for (int i = 0; i < 3; ++i) {
        record.params.upper[i] = base + 10 + i;
        record.params.lower[i] = base + 20 + i;
        copy_text(record.params.timer[i], sizeof record.params.timer[i], ("T" + tag + std::to_string(i)).c_str());
    }
    record.params.active_limit = base + 5;
    record.params.max_hr = base + 6;
    record.params.rest_hr = base + 7;
    record.params.start_delay = base + 8;
    record.params.vo2max = base + 9;
    record.params.weight = base + 30;
    copy_text(record.note, sizeof record.note, ("note " + tag).c_str());
}

// Summary entries are base * (i + 1), so summing parts with bases 1 and 100 gives 101 * (i + 1),
// e.g. 101, 202, 303; zones and trips are offsets from base instead.
void fill_arrays(recording& record, int base)
{
    for (int i = 0; i < summary123_count; ++i)
        record.summary123[i] = base * (i + 1);
    for (int i = 0; i < summary_th_count; ++i)
        record.summary_th[i] = base * (i + 1);
    for (int i = 0; i < hrzone_count; ++i)
        record.hrzones[i] = base + 40 + i;
    for (int i = 0; i < trip_count; ++i)
        record.trip[i] = base + 60 + i;
}

// Adds laps at these times; lap values derive from the time, and every
// second lap has a note naming its time.
void add_laps(recording& record, const std::vector<int>& times)
{
    // Each lap is written at lap_count without a bound check, so callers keep the total within the
    // lap table.
    for (const int time : times) {
        lap& added = record.laps[record.lap_count];
        added.time = time;
        for (int v = 0; v < lap_value_count; ++v)
            added.values[v] = time % 100000 + v + 1;
        // The parity is that of the record's lap_count, so with laps already present a different
        // lap gets the note; the note keeps the time the lap had when it was added.
        if (record.lap_count % 2 == 1)
            copy_text(added.note, sizeof added.note, ("lap at " + std::to_string(time)).c_str());
        ++record.lap_count;
    }
}

// Sample i has values i to i + 5, so add_samples(r, 1, 2) gives {1..6} and {2..7}.
void add_samples(recording& record, int first, int count)
{
    for (int i = first; i < first + count; ++i)
        add_sample(record, i, i + 1, i + 2, i + 3, i + 4, i + 5);
}

// With base 1 this gives laps at 101, 201 and 301, samples starting at 1, 2 and 3, and a length of
// 4.
void fill_record(recording& record, int base)
{
    fill_header(record, base);
    fill_arrays(record, base);
    add_laps(record, {base + 100, base + 200, base + 300});
    add_samples(record, base, 3);
}

std::vector<int> lap_times(const recording& record)
{
    std::vector<int> times;
    for (int i = 0; i < record.lap_count; ++i)
        times.push_back(record.laps[i].time);
    return times;
}

std::vector<std::string> lap_notes(const recording& record)
{
    std::vector<std::string> notes;
    for (int i = 0; i < record.lap_count; ++i)
        notes.emplace_back(record.laps[i].note);
    return notes;
}

// The header values and the note: what a join keeps of the first recording.
// The length is the sum of the parts'.
void expect_same_header(const recording& expected, const recording& actual)
{
    EXPECT_EQ(actual.hrd_cols, expected.hrd_cols);
    EXPECT_EQ(actual.has_summary123, expected.has_summary123);
    // The length is taken from the actual record so the params compare equal apart from it,
    // because a join sums the parts' lengths.
    params expected_head = expected.params;
    expected_head.length = actual.params.length;
    EXPECT_EQ(actual.params, expected_head);
    EXPECT_STREQ(actual.note, expected.note);
}

// Every field but the path.
void expect_same_recording(const recording& expected, const recording& actual)
{
    expect_same_header(expected, actual);
    EXPECT_EQ(actual.params.length, expected.params.length);
    // ASSERT rather than EXPECT, so the loop never reads laps past a shorter count.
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

// Each test gets fresh records; the join writes into result and reports to said.
class recording_join_test : public testing::Test {
protected:
    recording result;
    recording first;
    recording second;
    console said;
    // Declared after result and said, so both are already constructed when the join is built with
    // references to them.
    recording_join join{result, said};
};

TEST_F(recording_join_test, start_takes_everything_but_the_path_and_takes_the_samples_over)
{
    fill_record(first, 1);
    // An independent copy with the same base, needed because first is moved into the join.
    recording twin;
    fill_record(twin, 1);
    join.start_with(std::move(first));

    expect_same_recording(twin, result);
    EXPECT_EQ(result.path, "");
    // The samples are held once: the part is left without them.
    EXPECT_TRUE(first.hrdata.empty());
}

// Result already holds laps without start_with; the marker goes at result's length 36000 and the
// second's laps are moved on by it: 6000 + 36000 = 42000, 18000 + 36000 = 54000.
TEST_F(recording_join_test, appended_laps_follow_a_marker_on_one_time_line)
{
    add_laps(result, {12000, 24000, 36000});
    result.params.length = 36000;
    add_laps(second, {6000, 18000});
    second.params.length = 18000;
    // Captured before the move, since the part is not read afterwards.
    const std::vector<int> second_lap_values = as_vector(second.laps[1].values);
    join.append(std::move(second));

    EXPECT_EQ(lap_times(result), (std::vector<int>{12000, 24000, 36000, 36000, 42000, 54000}));
    EXPECT_EQ(lap_notes(result),
        (std::vector<std::string>{"", "lap at 24000", "", "FILES MERGED HERE!", "", "lap at 18000"}));
    // The marker lap carries only its time and note; all its values are zero.
    EXPECT_EQ(as_vector(result.laps[3].values), std::vector<int>(lap_value_count, 0));
    EXPECT_EQ(as_vector(result.laps[5].values), second_lap_values);
    EXPECT_EQ(result.params.length, 54000);
}

TEST_F(recording_join_test, totals_are_summed_limits_zones_and_header_kept_trips_totalled)
{
    fill_record(first, 1);
    fill_record(second, 100);
    // The second part gets more columns and a summary flag; neither reaches the result.
    second.hrd_cols = 6;
    second.has_summary123 = true;
    recording twin;
    fill_record(twin, 1);
    // 4 + 103 = 107 for bases 1 and 100, computed before both parts are moved away.
    const int summed_length = first.params.length + second.params.length;
    join.start_with(std::move(first));
    join.append(std::move(second));

    // Six- and two-value rows are sums, four-value rows the first's.
    EXPECT_EQ(as_vector(result.summary123),
        (std::vector<int>{101, 202, 303, 404, 505, 606, 7, 8, 9, 10, 1111, 1212, 1313, 1414, 1515, 1616, 17, 18, 19, 20,
            2121, 2222, 2323, 2424, 2525, 2626, 27, 28, 29, 30, 3131, 3232}));
    EXPECT_EQ(as_vector(result.summary_th), (std::vector<int>{101, 202, 303, 404, 505, 606, 7, 8, 9, 10, 1111, 1212}));
    // Zones are base + 40 + i and differ between the parts, so equality with twin shows the
    // first's zones are kept.
    EXPECT_EQ(as_vector(result.hrzones), as_vector(twin.hrzones));
    // Averages weighted by the trip times 63 and 162: (64 * 63 + 163 * 162) /
    // 225 = 135.3 and (66 * 63 + 165 * 162) / 225 = 137.3.
    EXPECT_EQ(as_vector(result.trip), (std::vector<int>{221, 223, 225, 135, 164, 137, 166, 167}));
    EXPECT_EQ(result.params.length, summed_length);
    // hrd_cols stays the first's although the second has more columns.
    expect_same_header(twin, result);
    // The first's samples come before the second's, in each part's own order.
    EXPECT_EQ(samples_of(result),
        (std::vector<sample_values>{{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7, 8},
            {100, 101, 102, 103, 104, 105}, {101, 102, 103, 104, 105, 106}, {102, 103, 104, 105, 106, 107}}));
}

// The second part has filled arrays but no laps or samples, so only the marker lap is added, at
// the first's length 1000.
TEST_F(recording_join_test, recording_without_laps_or_samples_adds_the_marker_alone)
{
    add_laps(first, {400, 800});
    add_samples(first, 1, 2);
    first.params.length = 1000;
    const std::vector<sample_values> first_samples = samples_of(first);
    join.start_with(std::move(first));
    fill_arrays(second, 100);
    second.params.length = 500;
    const std::vector<int> second_trip = as_vector(second.trip);
    join.append(std::move(second));

    EXPECT_EQ(lap_times(result), (std::vector<int>{400, 800, 1000}));
    EXPECT_EQ(lap_notes(result), (std::vector<std::string>{"", "lap at 800", "FILES MERGED HERE!"}));
    EXPECT_EQ(samples_of(result), first_samples);
    // The first's arrays were never filled, so the sums equal the second's values, e.g.
    // summary_th[11] = 100 * 12 = 1200.
    EXPECT_EQ(result.summary123[0], 100);
    EXPECT_EQ(result.summary_th[11], 1200);
    EXPECT_EQ(as_vector(result.trip), second_trip);
    // 1000 + 500: the length grows even though the second added no laps.
    EXPECT_EQ(result.params.length, 1500);
}

// Offsets accumulate: the second's laps move by 1000, the third's marker sits at 1000 + 2000 =
// 3000, and the third's laps move to 3250 and 5750.
TEST_F(recording_join_test, three_recordings_line_up_end_to_end)
{
    recording third;
    add_laps(first, {100});
    first.params.length = 1000;
    add_samples(first, 10, 1);
    add_laps(second, {500, 1500});
    second.params.length = 2000;
    add_samples(second, 20, 2);
    add_laps(third, {250, 2750});
    third.params.length = 3000;
    add_samples(third, 30, 1);
    join.start_with(std::move(first));
    join.append(std::move(second));
    join.append(std::move(third));

    EXPECT_EQ(lap_times(result), (std::vector<int>{100, 1000, 1500, 2500, 3000, 3250, 5750}));
    // Notes keep the original times, so the second's lap now at 2500 still reads "lap at 1500".
    EXPECT_EQ(lap_notes(result),
        (std::vector<std::string>{
            "", "FILES MERGED HERE!", "", "lap at 1500", "FILES MERGED HERE!", "", "lap at 2750"}));
    EXPECT_EQ(result.params.length, 6000);
    EXPECT_EQ(samples_of(result),
        (std::vector<sample_values>{
            {10, 11, 12, 13, 14, 15}, {20, 21, 22, 23, 24, 25}, {21, 22, 23, 24, 25, 26}, {30, 31, 32, 33, 34, 35}}));
}

// A sample's values with its columns moved as columns says; columns that no
// column goes to read 0.
sample_values placed(const sample_values& values, const column_map& columns)
{
    // Value-initialised, so any destination column that no source column maps to stays 0.
    sample_values moved{};
    for (int i = 0; i < sample_columns; ++i) {
        // A negative target drops that source column; with moved_columns source 2 is dropped and
        // destination 4 is never written.
        if (columns.target[i] >= 0)
            moved[static_cast<std::size_t>(columns.target[i])] = values[static_cast<std::size_t>(i)];
    }
    return moved;
}

// The join hands its parts over instead of copying them: the result holds
// every part's samples in order, with columns kept or moved, across parts
// without samples and parts of many chunks, and each part is left without
// samples (the samples are not shared).
TEST_F(recording_join_test, parts_are_taken_over_with_their_columns_placed)
{
    // Source column 1 goes to 3 and source 3 to 1, source 4 to 5 and source 5 to 2, so columns are
    // both reordered and dropped.
    const column_map moved_columns{{0, 3, -1, 1, 5, 2}};
    for (const column_map& columns : {same_columns, moved_columns}) {
        SCOPED_TRACE(testing::Message() << "column 1 to " << columns.target[1]);
        // Covers a part with no samples and one with 70000; starting at i * 100000 keeps every
        // part's values distinct.
        const int sample_counts[] = {3, 0, 70000, 1};
        std::vector<recording> parts(std::size(sample_counts));
        std::vector<sample_values> expected;
        for (std::size_t i = 0; i < std::size(sample_counts); ++i) {
            fill_header(parts[i], static_cast<int>(i) + 1);
            fill_arrays(parts[i], static_cast<int>(i) + 1);
            add_laps(parts[i], {100, 200});
            add_samples(parts[i], static_cast<int>(i) * 100000, sample_counts[i]);
            for (const sample_values& values : samples_of(parts[i]))
                expected.push_back(placed(values, columns));
        }
        recording joined;
        recording_join taking(joined, said);
        // The same column map goes to start_with and to every append.
        taking.start_with(std::move(parts[0]), columns);
        for (std::size_t i = 1; i < std::size(sample_counts); ++i)
            taking.append(std::move(parts[i]), columns);

        EXPECT_EQ(samples_of(joined), expected);
        // This includes the first part, which went through start_with.
        for (const recording& part : parts)
            EXPECT_TRUE(part.hrdata.empty());
    }
}

TEST_F(recording_join_test, column_count_is_the_first_that_any_sample_row_gave)
{
    // Each case lists one column count per part, and a part gets samples only when its count is
    // nonzero.
    struct columns_case {
        const char* what;
        std::vector<int> columns; // per recording in join order; 0: no samples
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
        // A new result and join per case, so a column count set in one case cannot carry into the
        // next.
        recording joined;
        recording_join joining(joined, said);
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            recording part;
            part.hrd_cols = c.columns[i];
            if (c.columns[i] > 0)
                add_samples(part, 1, 1);
            // The first part goes through start_with even when it has no samples, so later parts
            // must still be able to set the count.
            if (i == 0)
                joining.start_with(std::move(part));
            else
                joining.append(std::move(part));
        }
        EXPECT_EQ(joined.hrd_cols, c.expected);
    }
}

TEST_F(recording_join_test, sums_length_and_lap_times_wrap_around)
{
    // Extreme values on both sides show that lengths, summaries and lap times wrap rather than
    // saturate.
    first.params.length = INT_MAX;
    first.summary123[0] = INT_MAX;
    first.summary123[31] = INT_MIN;
    first.summary_th[0] = INT_MIN;
    join.start_with(std::move(first));
    second.params.length = 1;
    second.summary123[0] = 1;
    second.summary123[31] = -1;
    second.summary_th[0] = -1;
    // This lap is moved on by the first's length INT_MAX, so INT_MAX + INT_MAX wraps to -2; the
    // first has no laps, so the marker at INT_MAX comes first.
    add_laps(second, {INT_MAX});
    join.append(std::move(second));

    EXPECT_EQ(result.params.length, INT_MIN);
    EXPECT_EQ(result.summary123[0], INT_MIN);
    EXPECT_EQ(result.summary123[31], INT_MAX);
    EXPECT_EQ(result.summary_th[0], INT_MAX);
    EXPECT_EQ(lap_times(result), (std::vector<int>{INT_MAX, -2}));
}

// Appends a recording of other_laps laps and length 100000 to what joining
// joins, and returns what that said.
std::string append_output(recording_join& joining, console& said, int other_laps)
{
    // Laps are at 10, 20, ..., added one at a time so every second lap gets a note.
    recording other;
    for (int i = 0; i < other_laps; ++i)
        add_laps(other, {10 * (i + 1)});
    other.params.length = 100000;
    // Cleared first so only this append's output is returned.
    said.clear();
    joining.append(std::move(other));
    return said.text();
}

void add_lap_count(recording& record, int count)
{
    // Laps at times 0 to count - 1; with a count of 1024 this fills the table.
    for (int i = 0; i < count; ++i)
        add_laps(record, {i});
}

TEST_F(recording_join_test, laps_beyond_the_table_are_left_out_with_one_warning)
{
    struct limit_case {
        int laps_before;
        int other_laps;
        const char* output;
    };
    // 1000 laps plus the marker plus 23 laps make 1024, the table size named in the warning; the
    // 1024 case shows that even the marker is dropped when the table is already full.
    const limit_case cases[] = {
        {1000, 23, ""},                      // marker and laps fill the table exactly
        {1000, 24, warning},                 // one lap too many
        {1000, 300, warning}, {1023, 0, ""}, // the marker is the last lap
        {1023, 1, warning},                  // the marker fits, the lap does not
        {1024, 5, warning},                  // full before, and nothing left out so far
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.laps_before << " laps, then " << c.other_laps);
        recording joined;
        recording_join joining(joined, said);
        add_lap_count(joined, c.laps_before);
        joined.params.length = 7;
        EXPECT_EQ(append_output(joining, said, c.other_laps), c.output);
        // The lap count is capped at the table size whatever is appended.
        EXPECT_EQ(joined.lap_count, std::min(max_laps, c.laps_before + 1 + c.other_laps));
        // The length 7 + 100000 is summed even when laps are left out.
        EXPECT_EQ(joined.params.length, 100007);
    }
}

// The exact fill prints nothing; the next append's marker does not fit and prints the warning; the
// third append prints nothing more, so the warning appears once for the whole join.
TEST_F(recording_join_test, laps_left_out_after_an_exact_fill_are_reported)
{
    add_lap_count(result, 1000);
    std::string output = append_output(join, said, 23);
    output += append_output(join, said, 1);
    output += append_output(join, said, 1);
    EXPECT_EQ(output, warning);
}

TEST_F(recording_join_test, full_lap_table_still_joins_everything_else)
{
    // The first append keeps the marker and 23 of its 30 laps, dropping 7; the second drops all of
    // its laps.
    add_lap_count(result, 1000);
    result.params.length = 1;
    std::string output = append_output(join, said, 30);
    output += append_output(join, said, 5);
    second.params.length = 2;
    // Samples and arrays set on the fixture's second part, which is appended once the lap table is
    // full.
    add_samples(second, 5, 2);
    second.summary123[0] = 9;
    second.trip[7] = 8;
    const std::vector<sample_values> second_samples = samples_of(second);
    said.clear();
    join.append(std::move(second));
    output += said.text();

    EXPECT_EQ(output, warning);
    ASSERT_EQ(result.lap_count, max_laps);
    EXPECT_STREQ(result.laps[1000].note, "FILES MERGED HERE!");
    // The last lap that fit is the first appended recording's 23rd, moved on.
    EXPECT_EQ(result.laps[max_laps - 1].time, 230 + 1);
    EXPECT_EQ(result.params.length, 1 + 100000 + 100000 + 2);
    // Only the second has samples, so the result's samples are exactly its samples.
    EXPECT_EQ(samples_of(result), second_samples);
    // No other part filled summary123 or trip, so the sums equal the second's 9 and 8.
    EXPECT_EQ(result.summary123[0], 9);
    EXPECT_EQ(result.trip[7], 8);
}

} // namespace
