// Joining parts that differ: SMode columns, [Trip] totals, dates on one time
// line, columns matched by kind or by position, the warnings, and which
// column the smoothing takes.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calendar.h"
#include "join.h"
#include "join_order.h"
#include "recording.h"
#include "smode.h"
#include "smoothing.h"
#include "test_helpers.h"
#include "trip_totals.h"

namespace {

TEST(smode, columns_follow_the_series_switched_on)
{
    struct smode_case {
        const char* smode;
        bool known;
        int columns;
        int power_index; // -1: no power column
        char units;
    };
    const smode_case cases[] = {
        {"111111100", true, 6, 4, '0'}, // every series; the ninth character is ignored
        {"11111110", true, 6, 4, '0'},
        {"00010000", true, 2, 1, '0'},  // power right after heart rate
        {"10110000", true, 4, 3, '0'},  // speed, altitude, power
        {"11001000", true, 4, -1, '0'}, // balance in the fourth column, no power
        {"00000100", true, 2, -1, '0'}, // pedalling index alone takes the balance column
        {"00001100", true, 2, -1, '0'}, // balance and pedalling index share one column
        {"10100011", true, 3, -1, '1'}, // imperial units
        {"00000000", true, 1, -1, '0'},
        {"1010001", false, 0, -1, '0'}, // seven characters
        {"1010001x", false, 0, -1, '0'},
        {"2111111100", false, 0, -1, '0'},
        {"", false, 0, -1, '0'},
    };
    for (const smode_case& c : cases) {
        SCOPED_TRACE(c.smode);
        const smode_info info = read_smode(c.smode);
        EXPECT_EQ(info.known, c.known);
        if (!c.known)
            continue;
        EXPECT_EQ(column_count(info), c.columns);
        EXPECT_EQ(info.units, c.units);
        EXPECT_EQ(has_column(info, power), c.power_index >= 0);
        if (c.power_index >= 0) {
            EXPECT_EQ(column_index(info, power), c.power_index);
        }
    }
}

TEST(smode, a_record_matches_when_its_rows_have_the_columns_of_its_smode)
{
    recording record;
    copy_text(record.params.smode, sizeof record.params.smode, "10100000");
    EXPECT_TRUE(matches_smode(record)); // no rows to contradict it
    add_sample(record, 1, 2, 3, 0, 0, 0);
    record.hrd_cols = 3;
    EXPECT_TRUE(matches_smode(record));
    record.hrd_cols = 4;
    EXPECT_FALSE(matches_smode(record));
    copy_text(record.params.smode, sizeof record.params.smode, "1010");
    record.hrd_cols = 3;
    EXPECT_FALSE(matches_smode(record));
}

using trip_values = std::vector<int>;

trip_values totals_of(const std::vector<trip_values>& trips)
{
    trip_totals totals;
    for (const trip_values& trip : trips) {
        int values[trip_count];
        std::copy(trip.begin(), trip.end(), values);
        if (carries_trip(values))
            totals.add(values);
    }
    int stored[trip_count];
    totals.store(stored);
    return trip_values(stored, stored + trip_count);
}

TEST(trip_totals, sum_take_the_largest_and_average_by_time)
{
    struct trip_case {
        const char* what;
        std::vector<trip_values> trips;
        trip_values expected;
    };
    const trip_case cases[] = {
        {"no trip at all", {}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"trips of zeros are no trips", {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"one trip is kept as it is", {{1, 2, 3, 4, 5, 6, 7, 8}}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"one trip among trips of zeros", {{0, 0, 0, 0, 0, 0, 0, 0}, {-1, 2, -3, -4, 5, -6, 7, 8}},
            {-1, 2, -3, -4, 5, -6, 7, 8}},
        // (4 * 3 + 14 * 13) / 16 = 12.1, (6 * 3 + 16 * 13) / 16 = 14.1
        {"two trips", {{1, 2, 3, 4, 5, 6, 7, 8}, {11, 12, 13, 14, 15, 16, 17, 18}}, {12, 14, 16, 12, 15, 14, 17, 18}},
        {"the largest wins, wherever it is", {{1, 1, 1, 1, 90, 1, 5, 700}, {1, 1, 1, 1, 10, 1, 50, 70}},
            {2, 2, 2, 1, 90, 1, 50, 700}},
        // (-10 * 1 + 11 * 2) / 3 = 4; (-10 * 1 + -20 * 2) / 3 = -16.7 truncates to -16
        {"averages truncate toward zero", {{0, 0, 1, -10, 0, -10, 0, 0}, {0, 0, 2, 11, 0, -20, 0, 0}},
            {0, 0, 3, 4, 0, -16, 0, 0}},
        // a negative time weighs nothing, but is summed
        {"negative times weigh nothing", {{0, 0, -5, 100, 0, 100, 0, 0}, {0, 0, 5, 10, 0, 20, 0, 0}},
            {0, 0, 0, 10, 0, 20, 0, 0}},
        // no time at all: the plain mean, (7 + -2) / 2 = 2.5 -> 2, (-7 + 2) / 2 = -2.5 -> -2
        {"without time the plain mean", {{1, 0, 0, 7, 0, -7, 0, 0}, {1, 0, -3, -2, 0, 2, 0, 0}},
            {2, 0, -3, 2, 0, -2, 0, 0}},
        {"a trip below sea level counts", {{0, 0, 0, -400, -390, 0, 0, 0}, {0, 0, 0, -410, -395, 0, 0, 0}},
            {0, 0, 0, -405, -390, 0, 0, 0}},
        {"sums wrap in 32 bits", {{INT_MAX, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
            {INT_MIN, 0, 0, 0, 0, 0, 0, 0}},
        // The weighted sums pass 64 bits; the averages stay exact.
        {"weighted sums wider than 64 bits",
            {{0, 0, INT_MAX, INT_MAX, 0, INT_MIN, 0, 0}, {0, 0, INT_MAX, INT_MAX, 0, INT_MIN, 0, 0},
                {0, 0, INT_MAX, INT_MAX - 3, 0, INT_MIN + 3, 0, 0}, {0, 0, INT_MAX, INT_MAX, 0, INT_MIN, 0, 0}},
            {0, 0, -4, INT_MAX - 1, 0, INT_MIN + 1, 0, 0}},
    };
    for (const trip_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(totals_of(c.trips), c.expected);
    }
}

TEST(calendar, dates_become_instants_on_one_time_line)
{
    constexpr long long day = 864000;
    long long origin = 0;
    ASSERT_TRUE(start_instant("20000101", 0, origin));
    struct date_case {
        const char* date;
        int tenths;
        bool valid;
        long long days_after_origin;
    };
    const date_case cases[] = {
        {"20000101", 36000, true, 0}, // one hour in
        {"20000228", 0, true, 58},
        {"20000229", 0, true, 59}, // 2000 is a leap year
        {"20000301", 0, true, 60},
        {"20010301", 0, true, 60 + 365}, // 2001 is not
        {"19000301", 0, true, -36465},   // nor is 1900
        {"20000231", 0, true, 61},       // counts on into March
        {"20001231", 0, true, 365},
        {"00000101", 0, true, -730485}, // year 0, a leap year
        {"00000301", 0, true, -730425},
        {"20001301", 0, false, 0},
        {"20000001", 0, false, 0},
        {"20000100", 0, false, 0},
        {"20000132", 0, false, 0},
        {"2000011", 0, false, 0},
        {"200001011", 0, false, 0},
        {"2000 101", 0, false, 0},
        {"", 0, false, 0},
    };
    for (const date_case& c : cases) {
        SCOPED_TRACE(c.date);
        long long instant = 0;
        ASSERT_EQ(start_instant(c.date, c.tenths, instant), c.valid);
        if (c.valid) {
            EXPECT_EQ(instant - origin, c.days_after_origin * day + c.tenths);
        }
    }
}

// A part of a join, made in memory: its SMode and rows set hrd_cols as the
// reader would.
struct part_spec {
    const char* name;
    const char* smode;
    std::vector<std::vector<int>> rows;
    int interval = 5;
    const char* date = "20240301";
    const char* start = "10:00:00.0";
    int length = 600;
};

std::unique_ptr<recording> make_part(const part_spec& spec)
{
    auto part = std::make_unique<recording>();
    part->path = spec.name;
    copy_text(part->params.smode, sizeof part->params.smode, spec.smode);
    copy_text(part->params.date_str, sizeof part->params.date_str, spec.date);
    copy_text(part->params.starttime_str, sizeof part->params.starttime_str, spec.start);
    part->params.interval = spec.interval;
    part->params.length = spec.length;
    for (const std::vector<int>& row : spec.rows) {
        int values[sample_columns] = {};
        std::copy(row.begin(), row.end(), values);
        add_sample(*part, values[0], values[1], values[2], values[3], values[4], values[5]);
        part->hrd_cols = static_cast<int>(row.size());
    }
    return part;
}

struct joined {
    std::unique_ptr<recording> result;
    std::string console;
};

joined join_parts(const std::vector<part_spec>& specs, const join_choices& chosen = {})
{
    recording_list inputs;
    for (const part_spec& spec : specs)
        inputs.push_back(make_part(spec));
    joined out{std::make_unique<recording>(), ""};
    console said;
    join_recordings(inputs, *out.result, said, chosen);
    out.console = said.text();
    for (const auto& input : inputs)
        EXPECT_EQ(input, nullptr) << "an input was not released";
    return out;
}

std::vector<std::vector<int>> rows_of(const recording& record)
{
    std::vector<std::vector<int>> rows;
    for (const sample_values& values : samples_of(record))
        rows.emplace_back(values.begin(), values.begin() + record.hrd_cols);
    return rows;
}

std::string adding(const std::string& name)
{
    return "\nAdding data from \"" + name + "\" to merged data";
}

TEST(join, parts_with_other_series_are_matched_by_kind)
{
    // heart rate, speed, altitude; heart rate, cadence, power; heart rate,
    // speed, balance. b is imperial, but has nothing that its units change,
    // so nothing is said of them.
    const joined out = join_parts({
        {"a.hrm", "101000000", {{120, 250, 300}, {121, 251, 301}}},
        {"b.hrm", "01010001", {{130, 90, 200}}, 5, "20240301", "11:00:00.0"},
        {"c.hrm", "10001000", {{140, 260, 50}}, 5, "20240301", "12:00:00.0"},
    });
    EXPECT_STREQ(out.result->params.smode, "111110000");
    EXPECT_EQ(out.result->hrd_cols, 6);
    EXPECT_EQ(rows_of(*out.result),
        (std::vector<std::vector<int>>{
            {120, 250, 0, 300, 0, 0},
            {121, 251, 0, 301, 0, 0},
            {130, 0, 90, 0, 200, 0},
            {140, 260, 0, 0, 0, 50},
        }));
    EXPECT_EQ(out.console,
        adding("a.hrm") + "\n! WARNING: \"a.hrm\" has no cadence, power, balance data; those columns read 0"
            + adding("b.hrm") + "\n! WARNING: \"b.hrm\" has no speed, altitude, balance data; those columns read 0"
            + adding("c.hrm") + "\n! WARNING: \"c.hrm\" has no cadence, altitude, power data; those columns read 0");
}

// Every kind differs between the two, none is shared.
TEST(join, a_part_with_heart_rate_alone_is_matched_by_kind_with_one_that_has_every_series)
{
    const joined out = join_parts({
        {"a.hrm", "00000000", {{120}}},
        {"b.hrm", "11111000", {{130, 250, 90, 300, 200, 50}}, 5, "20240301", "11:00:00.0"},
    });
    EXPECT_STREQ(out.result->params.smode, "11111000");
    EXPECT_EQ(
        rows_of(*out.result), (std::vector<std::vector<int>>{{120, 0, 0, 0, 0, 0}, {130, 250, 90, 300, 200, 50}}));
    EXPECT_EQ(out.console,
        adding("a.hrm")
            + "\n! WARNING: \"a.hrm\" has no speed, cadence, altitude, power, balance data; those columns read 0"
            + adding("b.hrm"));
}

TEST(join, a_part_without_samples_neither_adds_series_nor_is_warned_about)
{
    const joined out = join_parts({
        {"laps.hrm", "11111100", {}, 5, "20240301", "08:00:00.0"},
        {"a.hrm", "10000000", {{120, 250}}},
        {"b.hrm", "00100000", {{130, 300}}, 5, "20240301", "11:00:00.0"},
    });
    // The first part's SMode, with the series of the parts that have samples.
    EXPECT_STREQ(out.result->params.smode, "10100000");
    EXPECT_EQ(rows_of(*out.result), (std::vector<std::vector<int>>{{120, 250, 0}, {130, 0, 300}}));
    EXPECT_EQ(out.console,
        adding("laps.hrm") + adding("a.hrm") + "\n! WARNING: \"a.hrm\" has no altitude data; those columns read 0"
            + adding("b.hrm") + "\n! WARNING: \"b.hrm\" has no speed data; those columns read 0");
}

TEST(join, without_smodes_that_describe_every_part_columns_stay_in_place_and_none_is_cut)
{
    struct positional_case {
        const char* what;
        const char* second_smode;
    };
    const positional_case cases[] = {
        {"an SMode that is not known", "1010"},
        {"an SMode whose columns the rows do not have", "11111100"},
    };
    for (const positional_case& c : cases) {
        SCOPED_TRACE(c.what);
        const joined out = join_parts({
            {"a.hrm", "10100000", {{120, 250, 300}}},
            {"b.hrm", c.second_smode, {{130, 90, 200, 7, 9}}, 5, "20240301", "11:00:00.0"},
            {"c.hrm", "10000000", {{140, 260}}, 5, "20240301", "12:00:00.0"},
        });
        EXPECT_STREQ(out.result->params.smode, "10100000");
        EXPECT_EQ(out.result->hrd_cols, 5);
        EXPECT_EQ(rows_of(*out.result),
            (std::vector<std::vector<int>>{{120, 250, 300, 0, 0}, {130, 90, 200, 7, 9}, {140, 260, 0, 0, 0}}));
        EXPECT_EQ(out.console,
            adding("a.hrm") + "\n! WARNING: \"a.hrm\" has 3 data columns, the merged data 5; the others read 0"
                + adding("b.hrm") + adding("c.hrm")
                + "\n! WARNING: \"c.hrm\" has 2 data columns, the merged data 5; the others read 0");
    }
}

TEST(join, values_past_a_parts_own_columns_read_0_when_the_joined_data_has_more)
{
    // A row longer than the file's last row is not data of the file's
    // columns; the wider joined data must not show it.
    recording_list inputs;
    inputs.push_back(make_part({"a.hrm", "x", {{120, 250, 300, 400}, {121, 251}}}));
    inputs.push_back(make_part({"b.hrm", "x", {{130, 90, 200, 7}}, 5, "20240301", "11:00:00.0"}));
    recording result;
    console said;
    join_recordings(inputs, result, said);
    EXPECT_EQ(rows_of(result), (std::vector<std::vector<int>>{{120, 250, 0, 0}, {121, 251, 0, 0}, {130, 90, 200, 7}}));
}

TEST(join, parts_that_agree_give_no_warning_and_keep_their_columns)
{
    const joined out = join_parts({
        {"a.hrm", "111111100", {{1, 2, 3, 4, 5, 6}}},
        {"b.hrm", "111111100", {{7, 8, 9, 10, 11, 12}}, 5, "20240301", "10:01:00.0"},
    });
    EXPECT_EQ(out.console, adding("a.hrm") + adding("b.hrm"));
    EXPECT_STREQ(out.result->params.smode, "111111100");
    EXPECT_EQ(rows_of(*out.result), (std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}));
}

// Balance and pedalling index share a column: parts that differ only there
// carry the same kinds.
TEST(join, parts_differing_only_in_balance_or_pedalling_index_keep_their_columns_and_the_first_smode)
{
    const joined out = join_parts({
        {"a.hrm", "10001000", {{1, 2, 3}}},
        {"b.hrm", "10000100", {{4, 5, 6}}, 5, "20240301", "10:01:00.0"},
    });
    EXPECT_EQ(out.console, adding("a.hrm") + adding("b.hrm"));
    EXPECT_STREQ(out.result->params.smode, "10001000");
    EXPECT_EQ(rows_of(*out.result), (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
}

TEST(join, other_intervals_units_and_overlaps_are_warned_about_in_order)
{
    struct difference_case {
        const char* what;
        part_spec second;
        std::string warnings;
    };
    const std::string interval = "\n! WARNING: \"b.hrm\" has Interval=1, its samples are resampled to Interval=5";
    const std::string units = "\n! WARNING: \"b.hrm\" uses other units (SMode=10000001), its values are converted";
    const std::string overlap = "\n! WARNING: \"b.hrm\" starts before \"a.hrm\" ends";
    // a.hrm starts at 10:00:00.0 on 1 March 2024 and lasts 60 s.
    const difference_case cases[] = {
        {"starts as a.hrm ends", {"b.hrm", "10000000", {{1, 2}}, 5, "20240301", "10:01:00.0"}, ""},
        {"starts a tenth early", {"b.hrm", "10000000", {{1, 2}}, 5, "20240301", "10:00:59.9"}, overlap},
        {"all three", {"b.hrm", "10000001", {{1, 2}}, 1, "20240301", "10:00:30.0"}, interval + units + overlap},
        {"a date that is no date", {"b.hrm", "10000000", {{1, 2}}, 5, "2024031", "10:00:30.0"}, ""},
        {"units of an SMode not known are not compared", {"b.hrm", "1000000x", {{1, 2}}, 5, "20240302"}, ""},
        {"the day before", {"b.hrm", "10000000", {{1, 2}}, 5, "20240229", "10:00:30.0"}, overlap},
    };
    for (const difference_case& c : cases) {
        SCOPED_TRACE(c.what);
        const joined out = join_parts({{"a.hrm", "10000000", {{3, 4}}}, c.second});
        EXPECT_EQ(out.console, adding("a.hrm") + adding("b.hrm") + c.warnings);
    }
}

TEST(join, every_part_is_compared_with_the_interval_the_merged_data_keeps)
{
    // Beat-to-beat rows cannot be resampled: the third part is warned about
    // although it has the interval of the part just before.
    const std::pair<int, std::string> cases[] = {
        {1, " has Interval=1, its samples are resampled to Interval=5"},
        {238, " has Interval=238, the merged data keeps Interval=5"},
    };
    for (const auto& [interval, other_interval] : cases) {
        SCOPED_TRACE(interval);
        const joined out = join_parts({
            {"a.hrm", "10000000", {{1, 2}}},
            {"b.hrm", "10000000", {{1, 2}}, interval, "20240301", "11:00:00.0"},
            {"c.hrm", "10000000", {{1, 2}}, interval, "20240301", "12:00:00.0"},
        });
        EXPECT_EQ(out.console,
            adding("a.hrm") + adding("b.hrm") + "\n! WARNING: \"b.hrm\"" + other_interval + adding("c.hrm")
                + "\n! WARNING: \"c.hrm\"" + other_interval);
    }
}

TEST(join, an_overlap_is_found_across_midnight_and_against_the_part_just_before)
{
    // a: 23:50 for 20 minutes; b: 00:05 the next day; c starts before a ends
    // but after b does, so only b is warned about.
    const joined out = join_parts({
        {"a.hrm", "10000000", {{1, 2}}, 5, "20241231", "23:50:00.0", 12000},
        {"b.hrm", "10000000", {{1, 2}}, 5, "20250101", "0:05:00.0", 1000},
        {"c.hrm", "10000000", {{1, 2}}, 5, "20250101", "0:06:40.0", 600},
    });
    EXPECT_EQ(out.console,
        adding("a.hrm") + adding("b.hrm") + "\n! WARNING: \"b.hrm\" starts before \"a.hrm\" ends" + adding("c.hrm"));
}

TEST(join, the_joined_trip_holds_the_totals_of_every_part)
{
    recording_list inputs;
    const int trips[3][trip_count] = {{10, 1, 100, 50, 60, 200, 300, 1000}, {0}, {30, 3, 300, 10, 40, 100, 250, 1200}};
    for (int i = 0; i < 3; ++i) {
        inputs.push_back(make_part({"p.hrm", "10000000", {{1, 2}}}));
        std::copy(trips[i], trips[i] + trip_count, inputs.back()->trip);
    }
    recording result;
    console said;
    join_recordings(inputs, result, said);
    // (50 * 100 + 10 * 300) / 400 = 20, (200 * 100 + 100 * 300) / 400 = 125
    EXPECT_EQ(as_vector(result.trip), (std::vector<int>{40, 4, 400, 20, 60, 125, 300, 1200}));
}

// Laps whose values are base, base + 1, ...; the speed is values[7] and the
// altitude values[9].
void add_laps(recording& part, int count, int base)
{
    for (int i = 0; i < count; ++i) {
        lap& own = part.laps[i];
        own.time = 100 * (i + 1);
        for (int k = 0; k < lap_value_count; ++k)
            own.values[k] = base + k;
    }
    part.lap_count = count;
}

// Gives the first inputs these trips, in order, and joins them all.
std::unique_ptr<recording> join_with_trips(recording_list& inputs, const std::vector<trip_values>& trips, console& said)
{
    for (std::size_t i = 0; i < trips.size(); ++i)
        std::copy(trips[i].begin(), trips[i].end(), inputs[i]->trip);
    auto result = std::make_unique<recording>();
    join_recordings(inputs, *result, said);
    return result;
}

TEST(join, a_part_in_other_units_has_its_speeds_altitudes_laps_and_trip_converted)
{
    // b in miles and feet after a in kilometres and metres: 0.1 mph to 0.1
    // km/h and ft to m, whatever the sign. c's SMode does not describe its
    // rows, so it is joined as it is.
    recording_list inputs;
    inputs.push_back(make_part({"a.hrm", "10100000", {{120, 250, 300}}}));
    inputs.push_back(make_part(
        {"b.hrm", "10100001", {{130, 503, 625}, {131, -503, -625}, {132, 0, 1000}}, 5, "20240301", "11:00:00.0"}));
    inputs.push_back(make_part({"c.hrm", "11100001", {{140, 503, 625}}, 5, "20240301", "12:00:00.0"}));
    add_laps(*inputs[1], 2, 1000);
    add_laps(*inputs[2], 1, 1000);
    console said;
    const std::unique_ptr<recording> joined_parts = join_with_trips(
        inputs, {{100, 10, 3000, 50, 60, 200, 300, 1000}, {100, 1000, 1000, 625, 2000, 503, 600, 700}}, said);
    const recording& result = *joined_parts;

    EXPECT_EQ(rows_of(result),
        (std::vector<std::vector<int>>{
            {120, 250, 300}, {130, 810, 191}, {131, -810, -191}, {132, 0, 305}, {140, 503, 625}}));
    // A marker, b's two laps with only their speed (1007 mph -> 1621) and
    // altitude (1009 ft -> 308) converted, a marker, c's lap as it was.
    ASSERT_EQ(result.lap_count, 5);
    std::vector<int> as_given(lap_value_count);
    for (int k = 0; k < lap_value_count; ++k)
        as_given[k] = 1000 + k;
    std::vector<int> converted = as_given;
    converted[7] = 1621;
    converted[9] = 308;
    EXPECT_EQ(as_vector(result.laps[1].values), converted);
    EXPECT_EQ(as_vector(result.laps[2].values), converted);
    EXPECT_EQ(as_vector(result.laps[4].values), as_given);
    // b's trip in metric: 161, 305, 1000, 191, 610, 810, 966, 1127. Summed,
    // the largest kept, averaged by time: (50 * 3000 + 191 * 1000) / 4000 =
    // 85.25 and (200 * 3000 + 810 * 1000) / 4000 = 352.5.
    EXPECT_EQ(as_vector(result.trip), (std::vector<int>{261, 315, 4000, 85, 610, 352, 966, 1127}));
    EXPECT_EQ(said.text(),
        adding("a.hrm") + adding("b.hrm")
            + "\n! WARNING: \"b.hrm\" uses other units (SMode=10100001), its values are converted" + adding("c.hrm")
            + "\n! WARNING: \"c.hrm\" uses other units (SMode=11100001), its values are not converted");
}

TEST(join, a_trip_is_judged_on_its_values_as_read_and_totalled_from_the_converted_ones)
{
    // 1 ft of ascent is 0 m: b's trip converts to all zeros, yet it is a trip,
    // so the plain mean of the averages (neither part has a time) halves.
    recording_list inputs;
    inputs.push_back(make_part({"a.hrm", "10000000", {{1, 2}}}));
    inputs.push_back(make_part({"b.hrm", "10000001", {{1, 2}}, 5, "20240301", "11:00:00.0"}));
    console said;
    const std::unique_ptr<recording> result =
        join_with_trips(inputs, {{1, 0, 0, 8, 0, 8, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}}, said);
    EXPECT_EQ(as_vector(result->trip), (std::vector<int>{1, 0, 0, 4, 0, 4, 0, 0}));
}

TEST(join, a_part_at_another_interval_is_resampled_to_the_first_parts_where_it_can_be)
{
    struct interval_case {
        const char* what;
        int first_interval;
        int interval;
        int samples;
        std::vector<int> taken; // the part's samples the joined data holds, in order
        bool resampled;
    };
    std::vector<int> all_of_4661(4661);
    for (int i = 0; i < 4661; ++i)
        all_of_4661[static_cast<std::size_t>(i)] = i;
    const interval_case cases[] = {
        {"15 s at 5 s", 5, 15, 3, {0, 0, 0, 1, 1, 1, 2, 2, 2}, true},
        {"5 s at 15 s", 15, 5, 7, {0, 3, 6}, true},
        {"2 s at 5 s", 5, 2, 8, {0, 2, 5, 7}, true},
        {"beat to beat after 5 s", 5, 238, 3, {0, 1, 2}, false},
        {"5 s after beat to beat", 238, 5, 3, {0, 1, 2}, false},
        {"an interval of 0", 5, 0, 3, {0, 1, 2}, false},
        {"an interval past an hour", 5, 3601, 3, {0, 1, 2}, false},
        {"past 2^24 samples after", 1, 3600, 4661, all_of_4661, false},
        {"no samples", 5, 15, 0, {}, false},
    };
    for (const interval_case& c : cases) {
        SCOPED_TRACE(c.what);
        part_spec second{"b.hrm", "10000000", {}, c.interval, "20240301", "11:00:00.0", 900};
        for (int i = 0; i < c.samples; ++i)
            second.rows.push_back({100 + i % 100, i});
        const joined out = join_parts({{"a.hrm", "10000000", {{60, -1}}, c.first_interval}, second});
        std::vector<std::vector<int>> expected{{60, -1}};
        for (const int index : c.taken)
            expected.push_back({100 + index % 100, index});
        EXPECT_EQ(rows_of(*out.result), expected);
        // The length, and with it the times of the laps that follow, stay.
        EXPECT_EQ(out.result->params.length, 600 + 900);
        EXPECT_EQ(out.result->params.interval, c.first_interval);
        const std::string intervals = "Interval=" + std::to_string(c.interval)
            + (c.resampled ? ", its samples are resampled to Interval=" : ", the merged data keeps Interval=")
            + std::to_string(c.first_interval);
        EXPECT_EQ(out.console, adding("a.hrm") + adding("b.hrm") + "\n! WARNING: \"b.hrm\" has " + intervals);
    }
}

TEST(join, the_units_line_is_said_only_when_the_conversion_changes_a_value)
{
    // b.hrm is metric after an imperial a.hrm with the same series; it is
    // converted in every case, but only a value that its conversion changes,
    // in its samples, laps or trip, is worth the line. 0, and a speed of 1
    // (0.1 km/h is 0.06 mph, which rounds to 0.1 mph), convert to themselves.
    struct change_case {
        const char* what;
        const char* smode; // b's; a's is the same in imperial units
        std::vector<std::vector<int>> rows;
        int lap_speed; // of its one lap, when either is not 0
        int lap_altitude;
        std::vector<int> trip;
        bool said;
    };
    const std::vector<int> no_trip(trip_count, 0);
    const change_case cases[] = {
        {"heart rate alone", "00000000", {{120}, {121}}, 0, 0, no_trip, false},
        {"cadence and power alone", "01010000", {{120, 90, 200}}, 0, 0, no_trip, false},
        {"speed and altitude of 0", "10100000", {{120, 0, 0}, {121, 0, 0}}, 0, 0, no_trip, false},
        {"a speed of 1", "10000000", {{120, 1}, {121, 1}}, 0, 0, no_trip, false},
        {"a speed of 2", "10000000", {{120, 1}, {121, 2}}, 0, 0, no_trip, true},
        {"an altitude of 1 m", "00100000", {{120, 1}}, 0, 0, no_trip, true},
        {"a negative altitude", "00100000", {{120, 0}, {121, -30}}, 0, 0, no_trip, true},
        {"a lap's speed of 1", "00000000", {{120}}, 1, 0, no_trip, false},
        {"a lap's speed", "00000000", {{120}}, 50, 0, no_trip, true},
        {"a lap's altitude", "00000000", {{120}}, 0, 100, no_trip, true},
        {"the trip's odometer", "00000000", {{120}}, 0, 0, {0, 0, 0, 0, 0, 0, 0, 10}, true},
        {"the trip's time alone", "00000000", {{120}}, 0, 0, {0, 0, 3000, 0, 0, 0, 0, 0}, false},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string first_smode = c.smode;
        first_smode[smode_units_position] = '1';
        std::vector<int> first_row(c.rows.front().size(), 0);
        recording_list inputs;
        inputs.push_back(make_part({"a.hrm", first_smode.c_str(), {first_row}}));
        inputs.push_back(make_part({"b.hrm", c.smode, c.rows, 5, "20240301", "11:00:00.0"}));
        if (c.lap_speed != 0 || c.lap_altitude != 0) {
            add_laps(*inputs[1], 1, 0);
            inputs[1]->laps[0].values[7] = c.lap_speed;
            inputs[1]->laps[0].values[9] = c.lap_altitude;
        }
        console said;
        join_with_trips(inputs, {no_trip, c.trip}, said);
        const std::string line =
            "\n! WARNING: \"b.hrm\" uses other units (SMode=" + std::string(c.smode) + "), its values are converted";
        EXPECT_EQ(said.text(), adding("a.hrm") + adding("b.hrm") + (c.said ? line : ""));
    }
}

TEST(join, units_are_not_compared_when_the_first_parts_smode_is_not_known)
{
    // Nothing says which units the joined data has, so the imperial b.hrm
    // is neither converted nor said to differ; the user may choose the
    // units, and then b.hrm is converted to them.
    const std::vector<part_spec> parts = {
        {"a.hrm", "1010", {{100, 200, 300}}},
        {"b.hrm", "10100001", {{110, 100, 100}}, 5, "20240301", "11:00:00.0"},
    };
    const joined as_first = join_parts(parts);
    EXPECT_EQ(as_first.console, adding("a.hrm") + adding("b.hrm"));
    EXPECT_EQ(rows_of(*as_first.result), (std::vector<std::vector<int>>{{100, 200, 300}, {110, 100, 100}}));

    const joined chosen = join_parts(parts, {unit_system::metric, std::nullopt});
    EXPECT_EQ(chosen.console,
        adding("a.hrm") + adding("b.hrm")
            + "\n! WARNING: \"b.hrm\" uses other units (SMode=10100001), its values are converted");
    EXPECT_EQ(rows_of(*chosen.result), (std::vector<std::vector<int>>{{100, 200, 300}, {110, 161, 30}}));
    // The joined SMode is not known, so it cannot say the units.
    EXPECT_STREQ(chosen.result->params.smode, "1010");
}

TEST(join, chosen_units_and_interval_bring_every_part_the_first_one_too)
{
    struct choice_case {
        const char* what;
        join_choices chosen;
        std::string console;
        std::vector<std::vector<int>> rows;
        const char* smode;
        int interval;
    };
    const std::string first_interval =
        "\n! WARNING: \"a.hrm\" has Interval=10, its samples are resampled to Interval=5";
    const std::string first_units =
        "\n! WARNING: \"a.hrm\" uses other units (SMode=10100011), its values are converted";
    const std::string second_units =
        "\n! WARNING: \"b.hrm\" uses other units (SMode=10100000), its values are converted";
    const std::string second_interval =
        "\n! WARNING: \"b.hrm\" has Interval=5, its samples are resampled to Interval=10";
    const choice_case cases[] = {
        {"nothing chosen: the first part's", {}, adding("a.hrm") + adding("b.hrm") + second_interval + second_units,
            {{100, 100, 100}, {101, 101, 101}, {110, 62, 492}}, "10100011", 10},
        {"the first part's own units and interval", {unit_system::imperial, 10},
            adding("a.hrm") + adding("b.hrm") + second_interval + second_units,
            {{100, 100, 100}, {101, 101, 101}, {110, 62, 492}}, "10100011", 10},
        {"metric", {unit_system::metric, std::nullopt},
            first_units + adding("a.hrm") + adding("b.hrm") + second_interval,
            {{100, 161, 30}, {101, 163, 31}, {110, 100, 150}}, "10100010", 10},
        {"5 s", {std::nullopt, 5}, first_interval + adding("a.hrm") + adding("b.hrm") + second_units,
            {{100, 100, 100}, {100, 100, 100}, {101, 101, 101}, {101, 101, 101}, {110, 62, 492}, {111, 63, 495}},
            "10100011", 5},
        {"metric at 5 s", {unit_system::metric, 5}, first_interval + first_units + adding("a.hrm") + adding("b.hrm"),
            {{100, 161, 30}, {100, 161, 30}, {101, 163, 31}, {101, 163, 31}, {110, 100, 150}, {111, 101, 151}},
            "10100010", 5},
    };
    for (const choice_case& c : cases) {
        SCOPED_TRACE(c.what);
        const joined out = join_parts(
            {
                {"a.hrm", "10100011", {{100, 100, 100}, {101, 101, 101}}, 10},
                {"b.hrm", "10100000", {{110, 100, 150}, {111, 101, 151}}, 5, "20240301", "11:00:00.0"},
            },
            c.chosen);
        EXPECT_EQ(out.console, c.console);
        EXPECT_EQ(rows_of(*out.result), c.rows);
        EXPECT_STREQ(out.result->params.smode, c.smode);
        EXPECT_EQ(out.result->params.interval, c.interval);
        // Lengths stay as they are.
        EXPECT_EQ(out.result->params.length, 1200);
    }
}

TEST(join, a_first_part_that_cannot_be_resampled_keeps_its_rows_under_the_chosen_interval)
{
    const joined out = join_parts({{"a.hrm", "10000000", {{60, 1}, {61, 2}}, 238}}, {std::nullopt, 5});
    EXPECT_EQ(
        out.console, "\n! WARNING: \"a.hrm\" has Interval=238, the merged data keeps Interval=5" + adding("a.hrm"));
    EXPECT_EQ(rows_of(*out.result), (std::vector<std::vector<int>>{{60, 1}, {61, 2}}));
    EXPECT_EQ(out.result->params.interval, 5);
}

TEST(join_order, more_than_16_recordings_that_start_alike_keep_the_order_they_were_read_in)
{
    // A sort that is not stable keeps small runs in order, so the run of
    // equal keys is long; "9:30:00.0" and "09:30:00.0" are equal keys.
    recording_list read;
    for (int i = 0; i < 40; ++i) {
        const bool padded = i % 3 == 0;
        const bool later = i % 7 == 3;
        read.push_back(make_part(
            {"p.hrm", "10000000", {{i}}, 5, later ? "20240302" : "20240301", padded ? "09:30:00.0" : "9:30:00.0"}));
        read.back()->path = std::to_string(i);
    }
    const recording_list ordered = in_join_order(std::move(read));
    std::vector<std::string> order;
    for (const auto& one : ordered)
        order.push_back(one->path);
    std::vector<std::string> expected;
    for (const bool later : {false, true}) {
        for (int i = 0; i < 40; ++i) {
            if ((i % 7 == 3) == later)
                expected.push_back(std::to_string(i));
        }
    }
    EXPECT_EQ(order, expected);
}

// The smoothing of a joined record: which column it takes, and what it says.
struct smoothing_outcome {
    std::vector<std::vector<int>> rows;
    std::string console;
};

smoothing_outcome smooth_joined(const char* smode, int hrd_cols, int samples)
{
    recording record;
    copy_text(record.params.smode, sizeof record.params.smode, smode);
    for (int t = 0; t < 4; ++t)
        add_sample(record, 100, 10 * t, 20 * t, 30 * t, 40 * t, 50 * t);
    record.hrd_cols = hrd_cols;
    console said;
    smooth_joined_power(record, samples, said);
    return {rows_of(record), said.text()};
}

TEST(join_smoothing, takes_the_power_column_that_the_smode_gives)
{
    // The run puts the blank line before what smoothing says.
    const std::string interpolating = "\nInterpolating power data (2 samples)";
    const std::string no_power = "\n! WARNING: the merged data has no power column, nothing is interpolated";
    // What smoothing the column alone gives.
    auto smoothed_column = [](int column) {
        recording alone;
        for (int t = 0; t < 4; ++t)
            add_sample(alone, 100, 10 * t, 20 * t, 30 * t, 40 * t, 50 * t);
        smooth_column(alone.hrdata, 2, column);
        std::vector<int> values;
        for (const sample_values& row : samples_of(alone))
            values.push_back(row[column]);
        return values;
    };
    auto column_of = [](const smoothing_outcome& outcome, int column) {
        std::vector<int> values;
        for (const std::vector<int>& row : outcome.rows)
            values.push_back(row[column]);
        return values;
    };
    const std::vector<int> untouched[] = {
        {0, 10, 20, 30}, {0, 20, 40, 60}, {0, 30, 60, 90}, {0, 40, 80, 120}, {0, 50, 100, 150}};
    ASSERT_NE(smoothed_column(2), untouched[1]);

    // Power third, after speed: only that column changes.
    const smoothing_outcome third = smooth_joined("10010000", 3, 2);
    EXPECT_EQ(third.console, interpolating);
    EXPECT_EQ(column_of(third, 2), smoothed_column(2));
    EXPECT_EQ(column_of(third, 1), untouched[0]);

    // Power fourth, after speed and cadence.
    const smoothing_outcome fourth = smooth_joined("11010000", 4, 2);
    EXPECT_EQ(column_of(fourth, 3), smoothed_column(3));
    EXPECT_EQ(column_of(fourth, 2), untouched[1]);

    // Balance fifth, without power: left alone, and said so.
    const smoothing_outcome balance_fifth = smooth_joined("11101000", 5, 2);
    EXPECT_EQ(balance_fifth.console, no_power);
    EXPECT_EQ(column_of(balance_fifth, 4), untouched[3]);

    // Power fifth, as ever.
    const smoothing_outcome fifth = smooth_joined("11110000", 5, 2);
    EXPECT_EQ(fifth.console, interpolating);
    EXPECT_EQ(column_of(fifth, 4), smoothed_column(4));

    // An SMode that does not describe the rows: the fifth column when there
    // is one, else nothing.
    const smoothing_outcome unknown = smooth_joined("1", 6, 2);
    EXPECT_EQ(unknown.console, interpolating);
    EXPECT_EQ(column_of(unknown, 4), smoothed_column(4));
    EXPECT_EQ(smooth_joined("10010000", 5, 2).console, interpolating);
    EXPECT_EQ(smooth_joined("1", 4, 2).console, "");

    // No window, no word.
    EXPECT_EQ(smooth_joined("11101000", 5, 0).console, "");
    EXPECT_EQ(smooth_joined("11110000", 5, -1).console, "");
}

TEST(join_smoothing, a_joined_record_without_samples_follows_the_column_count_alone)
{
    recording empty;
    copy_text(empty.params.smode, sizeof empty.params.smode, "11101000");
    console said;
    smooth_joined_power(empty, 5, said);
    EXPECT_EQ(said.text(), "");
}

} // namespace
