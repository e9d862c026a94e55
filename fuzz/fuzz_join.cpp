// The join of two to four arbitrary recordings, in memory, as the run
// makes it: inputs that hold no recording left out, the rest put in order and
// joined, the power column smoothed. The result is checked against what each
// part brought: the samples placed column by column, the laps with a marker
// at every join that fits and their times moved on by the lengths before
// them, the summed rows and the [Trip] totals. Later parts are first brought
// to the first part's interval and units, as modelled here: the resampled
// count and the values each new sample holds, and every converted value,
// which converted back must be within one unit of what was read. Then the
// written result must
// read back into the same record, and be a fixed point of reading and
// writing.
//
// Input: the first line holds the smoothing window; the recordings follow,
// each after a line "---".
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hrm_layout.h"
#include "hrm_reader.h"
#include "hrm_writer.h"
#include "int_text.h"
#include "join.h"
#include "join_input.h"
#include "join_order.h"
#include "round_trip.h"
#include "unit_conversion.h"

namespace {

// What the join says; the target looks at the join's results alone. One
// console serves every input, so that its text allocates nothing once it
// has grown.
console said;

const char join_marker[] = "FILES MERGED HERE!";

using row = std::array<int, sample_columns>;

// What the join is checked against, taken from a part before the join
// releases it.
struct part {
    std::vector<row> samples;
    int hrd_cols;
    std::string smode;
    int interval;
    std::vector<lap> laps;
    int length;
    int summary123[summary123_count];
    int summary_th[summary_th_count];
    int trip[trip_count];
    bool has_trip; // judged on the values as read
};

std::vector<row> samples_of(const recording& record)
{
    std::vector<row> rows;
    for (const sample& own : record.hrdata) {
        row values;
        std::copy(own.col, own.col + sample_columns, values.begin());
        rows.push_back(values);
    }
    return rows;
}

part facts_of(const recording& record)
{
    part facts{samples_of(record), record.hrd_cols, record.params.smode, record.params.interval, {},
        record.params.length, {}, {}, {}, false};
    for (int i = 0; i < record.lap_count; ++i)
        facts.laps.push_back(record.laps[i]);
    std::copy(std::begin(record.summary123), std::end(record.summary123), facts.summary123);
    std::copy(std::begin(record.summary_th), std::end(record.summary_th), facts.summary_th);
    std::copy(std::begin(record.trip), std::end(record.trip), facts.trip);
    facts.has_trip = std::any_of(std::begin(facts.trip), std::end(facts.trip), [](int v) { return v != 0; });
    return facts;
}

// ---------------------------------------------------------------------------
// The columns, modelled apart from the join's own code

struct smode_model {
    bool known = false;
    bool kinds[5] = {}; // speed, cadence, altitude, power, balance
    int columns = 1;
};

smode_model model_smode(const std::string& smode)
{
    smode_model model;
    model.known = smode.size() >= 8 && smode.find_first_not_of("01") >= 8;
    if (!model.known)
        return model;
    for (int kind = 0; kind < 4; ++kind)
        model.kinds[kind] = smode[kind] == '1';
    model.kinds[4] = smode[4] == '1' || smode[5] == '1';
    model.columns = 1 + static_cast<int>(std::count(model.kinds, model.kinds + 5, true));
    return model;
}

// Where each kind's column is in a row of this SMode; -1 when it has none.
std::array<int, 5> kind_positions(const smode_model& model)
{
    std::array<int, 5> positions{};
    int next = 1;
    for (int kind = 0; kind < 5; ++kind)
        positions[kind] = model.kinds[kind] ? next++ : -1;
    return positions;
}

// The joined rows: by kind when every SMode is known and describes its rows
// and the parts with samples differ in their kinds; otherwise by position.
struct column_plan {
    bool by_kind = false;
    smode_model joined;
    int count = 0;
};

column_plan plan_columns(const std::vector<part>& parts)
{
    column_plan plan;
    bool all_described = true;
    const smode_model* first_with_samples = nullptr;
    std::vector<smode_model> models;
    for (const part& p : parts)
        models.push_back(model_smode(p.smode));
    bool kinds_differ = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        plan.count = std::max(plan.count, parts[i].hrd_cols);
        all_described =
            all_described && models[i].known && (parts[i].samples.empty() || parts[i].hrd_cols == models[i].columns);
        if (parts[i].samples.empty())
            continue;
        if (first_with_samples == nullptr)
            first_with_samples = &models[i];
        kinds_differ = kinds_differ || !std::equal(models[i].kinds, models[i].kinds + 5, first_with_samples->kinds);
        for (int kind = 0; kind < 5; ++kind)
            plan.joined.kinds[kind] = plan.joined.kinds[kind] || models[i].kinds[kind];
    }
    plan.by_kind = all_described && kinds_differ;
    if (plan.by_kind) {
        plan.joined.known = true;
        plan.count = 1 + static_cast<int>(std::count(plan.joined.kinds, plan.joined.kinds + 5, true));
    }
    return plan;
}

// A part's row as the joined data holds it, in the columns that are written.
row placed(const row& values, const part& p, const column_plan& plan)
{
    row result{};
    if (plan.by_kind) {
        result[0] = values[0];
        const std::array<int, 5> own = kind_positions(model_smode(p.smode));
        const std::array<int, 5> joined = kind_positions(plan.joined);
        for (int kind = 0; kind < 5; ++kind) {
            if (own[kind] >= 0)
                result[joined[kind]] = values[own[kind]];
        }
        return result;
    }
    const int own_count = std::clamp(p.hrd_cols, 1, sample_columns);
    for (int i = 0; i < std::min(own_count, plan.count); ++i)
        result[i] = values[i];
    return result;
}

bool same_written_columns(const row& a, const row& b, int count)
{
    return std::equal(a.begin(), a.begin() + std::clamp(count, 0, sample_columns), b.begin());
}

void check_samples(const recording& result, const std::vector<part>& parts)
{
    const column_plan plan = plan_columns(parts);
    if (result.hrd_cols != plan.count)
        fuzz::fail("the joined data has another number of columns than the parts call for");
    const std::vector<row> joined = samples_of(result);
    std::size_t expected_count = 0;
    for (const part& p : parts)
        expected_count += p.samples.size();
    if (joined.size() != expected_count)
        fuzz::fail("the joined sample count is not the sum of the parts'");
    std::size_t next = 0;
    for (const part& p : parts) {
        for (const row& values : p.samples) {
            if (!same_written_columns(joined[next++], placed(values, p, plan), plan.count))
                fuzz::fail("a sample is not where its part's columns belong");
        }
    }
}

// ---------------------------------------------------------------------------
// Later parts brought to the first part's interval and units, modelled apart
// from the join's own code

__extension__ typedef __int128 wide;

constexpr std::uint64_t most_resampled = std::uint64_t{1} << 24;

bool resamplable_interval(int interval)
{
    return interval >= 1 && interval <= 3600 && interval != 238;
}

// The samples a later part is resampled to, or 0 when it is not resampled.
std::uint64_t resampled_count(const part& p, int first_interval)
{
    if (p.samples.empty() || p.interval == first_interval || !resamplable_interval(p.interval)
        || !resamplable_interval(first_interval))
        return 0;
    const auto interval = static_cast<std::uint64_t>(first_interval);
    const std::uint64_t count = (p.samples.size() * static_cast<std::uint64_t>(p.interval) + interval - 1) / interval;
    return count <= most_resampled ? count : 0;
}

// Both SModes known, other units, and the part's columns known.
unit_change model_units(const part& p, const part& first)
{
    const smode_model own = model_smode(p.smode);
    if (!own.known || !model_smode(first.smode).known || p.smode[7] == first.smode[7])
        return unit_change::none;
    if (!p.samples.empty() && p.hrd_cols != own.columns)
        return unit_change::none;
    return first.smode[7] == '1' ? unit_change::to_imperial : unit_change::to_metric;
}

struct ratio {
    long long numerator;
    long long denominator;
};

// 1 mi = 1.609344 km, 1 ft = 0.3048 m.
ratio distance_ratio(unit_change units)
{
    return units == unit_change::to_metric ? ratio{1609344, 1000000} : ratio{1000000, 1609344};
}

ratio height_ratio(unit_change units)
{
    return units == unit_change::to_metric ? ratio{3048, 10000} : ratio{10000, 3048};
}

unit_change inverse(unit_change units)
{
    return units == unit_change::to_metric ? unit_change::to_imperial : unit_change::to_metric;
}

// value * numerator / denominator to the nearest integer, halves away from
// zero, held within int.
int model_converted(int value, ratio r)
{
    const wide product = static_cast<wide>(value) * r.numerator;
    wide quotient = product / r.denominator;
    const wide remainder = product % r.denominator;
    if (2 * (remainder < 0 ? -remainder : remainder) >= r.denominator)
        quotient += product < 0 ? -1 : 1;
    return static_cast<int>(std::clamp<wide>(quotient, INT_MIN, INT_MAX));
}

// The converted value, checked to come back to within one unit of the value
// read when the join's conversion takes it back (unless it was held at the
// limits of int). Back in feet that unit is a metre: 625 ft is 190.5 m, held
// as 191 m, which is 626.6 ft, so 2 ft are allowed there.
int converted_distance(int value, unit_change units)
{
    const int result = model_converted(value, distance_ratio(units));
    const long long back = convert_distance(result, inverse(units));
    if (result != INT_MAX && result != INT_MIN && std::llabs(back - value) > 1)
        fuzz::fail("a distance or speed converted back is more than one unit off");
    return result;
}

int converted_height(int value, unit_change units)
{
    const int result = model_converted(value, height_ratio(units));
    const long long back = convert_height(result, inverse(units));
    const long long allowed = units == unit_change::to_metric ? 2 : 1;
    if (result != INT_MAX && result != INT_MIN && std::llabs(back - value) > allowed)
        fuzz::fail("a height converted back is more than one unit off");
    return result;
}

void convert_samples(part& p, unit_change units)
{
    const std::array<int, 5> positions = kind_positions(model_smode(p.smode));
    const int speed_at = positions[0];
    const int altitude_at = positions[2];
    for (row& values : p.samples) {
        if (speed_at >= 0)
            values[speed_at] = converted_distance(values[speed_at], units);
        if (altitude_at >= 0)
            values[altitude_at] = converted_height(values[altitude_at], units);
    }
}

// A lap's speed and altitude: the 4th and 6th values of its second row.
void convert_laps(part& p, unit_change units)
{
    for (lap& own : p.laps) {
        own.values[7] = converted_distance(own.values[7], units);
        own.values[9] = converted_height(own.values[9], units);
    }
}

void convert_trip(part& p, unit_change units)
{
    for (const int i : {0, 5, 6, 7})
        p.trip[i] = converted_distance(p.trip[i], units);
    for (const int i : {1, 3, 4})
        p.trip[i] = converted_height(p.trip[i], units);
}

// Sample j at the first part's interval b holds sample floor(j * b / a) of
// the part at a.
void resample(part& p, std::uint64_t count, int first_interval)
{
    std::vector<row> resampled;
    resampled.reserve(count);
    const auto from = static_cast<std::uint64_t>(p.interval);
    const auto to = static_cast<std::uint64_t>(first_interval);
    for (std::uint64_t j = 0; j < count; ++j)
        resampled.push_back(p.samples[j * to / from]);
    p.samples = std::move(resampled);
}

// The parts as the join appends them; the first as it is.
std::vector<part> brought_to_first(std::vector<part> parts)
{
    const part& first = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        part& p = parts[i];
        const std::uint64_t count = resampled_count(p, first.interval);
        if (count != 0)
            resample(p, count, first.interval);
        const unit_change units = model_units(p, first);
        if (units == unit_change::none)
            continue;
        convert_samples(p, units);
        convert_laps(p, units);
        convert_trip(p, units);
    }
    return parts;
}

// The samples the join will hold, resampling counted.
std::uint64_t joined_sample_count(const std::vector<part>& parts)
{
    std::uint64_t count = parts.front().samples.size();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::uint64_t resampled = resampled_count(parts[i], parts.front().interval);
        count += resampled != 0 ? resampled : parts[i].samples.size();
    }
    return count;
}

// ---------------------------------------------------------------------------
// Laps, sums and [Trip]

bool same_lap(const lap& a, const lap& b)
{
    return a.time == b.time && std::equal(a.values, a.values + lap_value_count, b.values)
        && std::strcmp(a.note, b.note) == 0;
}

std::vector<lap> expected_laps(const std::vector<part>& parts)
{
    std::vector<lap> laps;
    int length_before = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            lap marker{};
            marker.time = length_before;
            std::memcpy(marker.note, join_marker, sizeof join_marker);
            laps.push_back(marker);
        }
        for (lap moved : parts[i].laps) {
            moved.time = wrapping_add(moved.time, length_before);
            laps.push_back(moved);
        }
        length_before = wrapping_add(length_before, parts[i].length);
    }
    if (laps.size() > static_cast<std::size_t>(max_laps))
        laps.resize(max_laps);
    return laps;
}

void check_laps(const recording& result, const std::vector<part>& parts)
{
    const std::vector<lap> laps = expected_laps(parts);
    if (result.lap_count != static_cast<int>(laps.size()))
        fuzz::fail("the joined lap count is not the parts' laps and markers, at most 1024");
    for (int i = 0; i < result.lap_count; ++i) {
        if (!same_lap(result.laps[i], laps[static_cast<std::size_t>(i)]))
            fuzz::fail("a joined lap is not its part's lap moved on by the lengths before it, or not a marker");
    }
}

// Rows of totals are summed; the others keep the first part's values.
template <std::size_t count, std::size_t row_count>
void check_summary(const int (&joined)[count], const std::vector<part>& parts, int (part::*values)[count],
    const row_layout (&rows)[row_count], const std::vector<row_layout>& summed, const char* what)
{
    for (const row_layout& layout : rows) {
        const bool sum =
            std::any_of(summed.begin(), summed.end(), [&](const row_layout& s) { return s.first == layout.first; });
        for (int i = layout.first; i < layout.first + layout.count; ++i) {
            int expected = (parts.front().*values)[i];
            for (std::size_t p = 1; sum && p < parts.size(); ++p)
                expected = wrapping_add(expected, (parts[p].*values)[i]);
            if (joined[i] != expected)
                fuzz::fail(what);
        }
    }
}

// The [Trip] totals: sums, largest values, and averages weighted by each
// part's total time, over the parts that have a trip.
std::array<int, trip_count> expected_trip(const std::vector<part>& parts)
{
    std::array<int, trip_count> totals{};
    std::vector<const part*> with_trip;
    for (const part& p : parts) {
        if (p.has_trip)
            with_trip.push_back(&p);
    }
    if (with_trip.empty())
        return totals;
    for (int i : {4, 6, 7})
        totals[i] = with_trip.front()->trip[i];
    wide time_sum = 0;
    wide weighted[2] = {};
    wide plain[2] = {};
    for (const part* p : with_trip) {
        for (int i : {0, 1, 2})
            totals[i] = wrapping_add(totals[i], p->trip[i]);
        for (int i : {4, 6, 7})
            totals[i] = std::max(totals[i], p->trip[i]);
        const wide time = std::max(p->trip[2], 0);
        time_sum += time;
        for (int k = 0; k < 2; ++k) {
            weighted[k] += static_cast<wide>(p->trip[3 + 2 * k]) * time;
            plain[k] += p->trip[3 + 2 * k];
        }
    }
    for (int k = 0; k < 2; ++k) {
        const wide average = time_sum != 0 ? weighted[k] / time_sum : plain[k] / static_cast<wide>(with_trip.size());
        totals[3 + 2 * k] = static_cast<int>(average);
    }
    return totals;
}

void check_totals(const recording& result, const std::vector<part>& parts)
{
    int length = 0;
    for (const part& p : parts)
        length = wrapping_add(length, p.length);
    if (result.params.length != length)
        fuzz::fail("the joined length is not the sum of the parts'");
    check_summary(result.summary123, parts, &part::summary123, summary123_rows,
        {summary123_rows[0], summary123_rows[2], summary123_rows[4], summary123_rows[6]},
        "a [Summary-123] value is neither the sum nor the first part's");
    check_summary(result.summary_th, parts, &part::summary_th, summary_th_rows,
        {summary_th_rows[0], summary_th_rows[2]}, "a [Summary-TH] value is neither the sum nor the first part's");
    const std::array<int, trip_count> trip = expected_trip(parts);
    if (!std::equal(trip.begin(), trip.end(), std::begin(result.trip)))
        fuzz::fail("the joined [Trip] is not the totals of the parts' trips");
}

// ---------------------------------------------------------------------------
// Smoothing and writing

// The column that the smoothing may change: power by the joined SMode when
// it describes the rows, else the fifth of more than four; -1 for none.
int smoothed_column(const recording& result)
{
    const smode_model model = model_smode(result.params.smode);
    const std::vector<row> rows = samples_of(result);
    if (!rows.empty() && model.known && result.hrd_cols == model.columns)
        return kind_positions(model)[3];
    return result.hrd_cols > power_column ? power_column : -1;
}

void check_smoothing_changes_one_column(const std::vector<row>& before, const recording& result, int column)
{
    const std::vector<row> after = samples_of(result);
    if (after.size() != before.size())
        fuzz::fail("the smoothing changed the number of samples");
    for (std::size_t i = 0; i < after.size(); ++i) {
        for (int c = 0; c < sample_columns; ++c) {
            if (c != column && after[i][c] != before[i][c])
                fuzz::fail("the smoothing changed a column other than power");
        }
    }
}

// Whether b, read from what the writer made of a, holds what a holds. A
// record without [Summary-123] rows is written without them, whatever values
// it holds: the join takes that flag from the first part, and sums the rows
// of the later parts all the same.
// The [Params] of a and b alike; where texts may rightly differ, only their
// numbers.
bool same_params(const params& a, const params& b, bool compare_texts)
{
    if (compare_texts)
        return a == b;
    params numbers_of_b = b;
    std::memcpy(numbers_of_b.smode, a.smode, sizeof a.smode);
    std::memcpy(numbers_of_b.date_str, a.date_str, sizeof a.date_str);
    std::memcpy(numbers_of_b.starttime_str, a.starttime_str, sizeof a.starttime_str);
    std::memcpy(numbers_of_b.timer, a.timer, sizeof a.timer);
    return a == numbers_of_b;
}

bool same_record(const recording& a, const recording& b, bool compare_texts)
{
    const bool numbers = same_params(a.params, b.params, compare_texts) && a.has_summary123 == b.has_summary123
        && (!a.has_summary123 || std::equal(a.summary123, a.summary123 + summary123_count, b.summary123))
        && std::equal(a.summary_th, a.summary_th + summary_th_count, b.summary_th)
        && std::equal(a.hrzones, a.hrzones + hrzone_count, b.hrzones) && std::equal(a.trip, a.trip + trip_count, b.trip)
        && a.lap_count == b.lap_count;
    if (!numbers)
        return false;
    const std::vector<row> a_rows = samples_of(a);
    const std::vector<row> b_rows = samples_of(b);
    if (a_rows.size() != b_rows.size() || (!a_rows.empty() && a.hrd_cols != b.hrd_cols))
        return false;
    for (std::size_t i = 0; i < a_rows.size(); ++i) {
        if (!same_written_columns(a_rows[i], b_rows[i], a.hrd_cols))
            return false;
    }
    for (int i = 0; i < a.lap_count; ++i) {
        if (a.laps[i].time != b.laps[i].time
            || !std::equal(a.laps[i].values, a.laps[i].values + lap_value_count, b.laps[i].values))
            return false;
        if (compare_texts && std::strcmp(a.laps[i].note, b.laps[i].note) != 0)
            return false;
    }
    return !compare_texts || std::strcmp(a.note, b.note) == 0;
}

void check_written_result(const recording& result)
{
    std::string written;
    write_hrm_text(result, written, said);
    recording again;
    read_hrm_text(written, again, said);
    if (!same_record(result, again, !fuzz::holds_text_ending_in_carriage_return(written)))
        fuzz::fail("the written result does not read back to the same record");
    fuzz::check_fixed_point(written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int window = 0;
    recording_list inputs =
        fuzz::read_parts(std::string(reinterpret_cast<const char*>(data), size), "part", window, said);
    if (inputs.size() < 2)
        return 0;
    std::vector<part> as_read;
    for (const auto& input : inputs)
        as_read.push_back(facts_of(*input));
    // A few bytes of samples at an hour each, in a join at a second, become
    // millions of samples: the same code as a few, only slower. The fuzzer's
    // time goes to other inputs.
    if (joined_sample_count(as_read) > (std::uint64_t{1} << 20))
        return 0;
    const std::vector<part> parts = brought_to_first(std::move(as_read));

    said.clear();
    recording result;
    join_recordings(inputs, result, said);
    check_samples(result, parts);
    check_laps(result, parts);
    check_totals(result, parts);

    const std::vector<row> before = samples_of(result);
    const int column = smoothed_column(result);
    smooth_joined_power(result, window, said);
    check_smoothing_changes_one_column(before, result, column);
    check_written_result(result);
    return 0;
}
