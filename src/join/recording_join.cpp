#include "recording_join.h"

#include <algorithm>
#include <cstring>

#include "hrm_layout.h"
#include "int_text.h"
#include "join_messages.h"
#include "smode.h"

namespace {

const char join_marker[] = "FILES MERGED HERE!";

bool is_same_columns(const column_map& columns)
{
    return std::equal(columns.target, columns.target + sample_columns, same_columns.target);
}

// The values of one sample with its columns moved where columns says.
void place_columns(const int* values, const column_map& columns, int* placed)
{
    std::fill(placed, placed + sample_columns, 0);
    for (int i = 0; i < sample_columns; ++i) {
        if (columns.target[i] >= 0)
            placed[columns.target[i]] = values[i];
    }
}

template <typename T, std::size_t N>
void copy_array(T (&target)[N], const T (&source)[N])
{
    std::memcpy(target, source, sizeof target);
}

void add_row(int* target, const int* source, const row_layout& row)
{
    for (int i = row.first; i < row.first + row.count; ++i)
        target[i] = wrapping_add(target[i], source[i]);
}

} // namespace

void recording_join::start_with(recording&& part, const column_map& columns, const part_unit_change& units)
{
    const bool part_carries_trip = carries_trip(part.trip);
    convert_part_units(part, units);
    copy_header_of(part, part_carries_trip);
    take_samples_of(part, columns);
}

void recording_join::append(recording&& part, const column_map& columns, const part_unit_change& units)
{
    const bool part_carries_trip = carries_trip(part.trip);
    convert_part_units(part, units);
    take_samples_of(part, columns);
    join_behind(part, part_carries_trip);
}

// Everything of the part but its samples and path.
void recording_join::copy_header_of(const recording& part, bool part_carries_trip)
{
    joined.params = part.params;
    joined.has_summary123 = part.has_summary123;
    joined.hrd_cols = part.hrd_cols;
    copy_array(joined.note, part.note);
    for (int i = 0; i < part.lap_count; ++i)
        append_lap(part.laps[i], 0);
    copy_array(joined.summary123, part.summary123);
    copy_array(joined.summary_th, part.summary_th);
    copy_array(joined.hrzones, part.hrzones);
    copy_array(joined.trip, part.trip);
    trips = trip_totals{};
    if (part_carries_trip)
        trips.add(part.trip);
}

// Everything that appending a part changes but the samples.
void recording_join::join_behind(const recording& part, bool part_carries_trip)
{
    // A result that holds no sample row yet takes its column count from the
    // first recording that has one; otherwise the writer would drop every
    // later sample.
    if (joined.hrd_cols == 0)
        joined.hrd_cols = part.hrd_cols;

    // Six- and two-value rows hold totals and are summed; the four-value
    // rows hold limits and keep the first recording's values.
    for (const row_layout& row : {summary123_rows[0], summary123_rows[2], summary123_rows[4], summary123_rows[6]})
        add_row(joined.summary123, part.summary123, row);
    for (const row_layout& row : {summary_th_rows[0], summary_th_rows[2]})
        add_row(joined.summary_th, part.summary_th, row);

    // A long season may leave out laps in many joins; it says so once.
    bool all_laps_kept = append_marker_lap();
    for (int i = 0; i < part.lap_count; ++i)
        all_laps_kept = append_lap(part.laps[i], joined.params.length) && all_laps_kept;
    if (!all_laps_kept && !laps_left_out_reported) {
        say_laps_left_out(said, max_laps);
        laps_left_out_reported = true;
    }

    if (part_carries_trip)
        trips.add(part.trip);
    trips.store(joined.trip);
    joined.params.length = wrapping_add(joined.params.length, part.params.length);
}

// The columns move within the part's own rows, which then join the result's
// samples without being copied.
void recording_join::take_samples_of(recording& part, const column_map& columns)
{
    if (!is_same_columns(columns)) {
        part.hrdata.rewrite_rows([&columns](int* values) {
            int placed[sample_columns];
            place_columns(values, columns, placed);
            std::copy(placed, placed + sample_columns, values);
        });
    }
    joined.hrdata.splice(part.hrdata);
}

// The marker keeps the values the table holds at its place, which in a
// recording that only ever grew its lap count are all zeros.
bool recording_join::append_marker_lap()
{
    if (joined.lap_count == max_laps)
        return false;
    lap& marker = joined.laps[joined.lap_count++];
    marker.time = joined.params.length;
    std::memcpy(marker.note, join_marker, sizeof join_marker);
    return true;
}

bool recording_join::append_lap(const lap& source, int time_shift)
{
    if (joined.lap_count == max_laps)
        return false;
    lap& target = joined.laps[joined.lap_count++];
    target = source;
    target.time = wrapping_add(source.time, time_shift);
    return true;
}
