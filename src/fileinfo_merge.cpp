// Copying a recording into a fresh record and appending one behind another.
#include "fileinfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "hrm_layout.h"
#include "int_text.h"

namespace {

const char merge_marker[] = "FILES MERGED HERE!";

bool is_same_columns(const column_map& columns)
{
    return std::equal(columns.target, columns.target + sample_columns, same_columns.target);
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

void fileinfo::copy_recording(const fileinfo& other, const column_map& columns)
{
    if (this == &other)
        return;
    has_summary123 = other.has_summary123;
    hrd_cols = other.hrd_cols;
    version_no = other.version_no;
    monitor = other.monitor;
    copy_array(smode, other.smode);
    copy_array(date_str, other.date_str);
    copy_array(starttime_str, other.starttime_str);
    length = other.length;
    interval = other.interval;
    copy_array(upper, other.upper);
    copy_array(lower, other.lower);
    copy_array(timer, other.timer);
    active_limit = other.active_limit;
    max_hr = other.max_hr;
    rest_hr = other.rest_hr;
    start_delay = other.start_delay;
    vo2max = other.vo2max;
    weight = other.weight;
    copy_array(note, other.note);
    for (int i = 0; i < other.lap_count; ++i)
        append_lap(other.laps[i], 0);
    copy_array(summary123, other.summary123);
    copy_array(summary_th, other.summary_th);
    copy_array(hrzones, other.hrzones);
    copy_array(trip, other.trip);
    joined_trips = trip_totals{};
    joined_trips.add(other.trip);
    append_samples_of(other, columns);
}

void fileinfo::append_recording(const fileinfo& other, const column_map& columns)
{
    append_samples_of(other, columns);
    // A result that holds no sample row yet takes its column count from the
    // first recording that has one; otherwise the writer would drop every
    // later sample.
    if (hrd_cols == 0)
        hrd_cols = other.hrd_cols;

    // Six- and two-value rows hold totals and are summed; the four-value
    // rows hold limits and keep the first recording's values.
    for (const row_layout& row : {summary123_rows[0], summary123_rows[2], summary123_rows[4], summary123_rows[6]})
        add_row(summary123, other.summary123, row);
    for (const row_layout& row : {summary_th_rows[0], summary_th_rows[2]})
        add_row(summary_th, other.summary_th, row);

    // A long season may leave out laps in many merges; it says so once.
    bool all_laps_kept = append_marker_lap();
    for (int i = 0; i < other.lap_count; ++i)
        all_laps_kept = append_lap(other.laps[i], length) && all_laps_kept;
    if (!all_laps_kept && !laps_left_out_reported) {
        std::fputs("\n! WARNING: more than 1024 laps, further laps are left out", stdout);
        laps_left_out_reported = true;
    }

    joined_trips.add(other.trip);
    joined_trips.store(trip);
    length = wrapping_add(length, other.length);
}

void fileinfo::append_samples_of(const fileinfo& other, const column_map& columns)
{
    if (is_same_columns(columns)) {
        for (const sample* node = other.hrdata_head->next; node != nullptr; node = node->next)
            add_sample(node->col[0], node->col[1], node->col[2], node->col[3], node->col[4], node->col[5]);
        return;
    }
    for (const sample* node = other.hrdata_head->next; node != nullptr; node = node->next) {
        int* placed = append_sample_node()->col;
        std::fill(placed, placed + sample_columns, 0);
        for (int i = 0; i < sample_columns; ++i) {
            if (columns.target[i] >= 0)
                placed[columns.target[i]] = node->col[i];
        }
    }
}

// The marker keeps the values the table holds at its place, which in a
// record that only ever grew its lap count are all zeros.
bool fileinfo::append_marker_lap()
{
    if (lap_count == max_laps)
        return false;
    lap& marker = laps[lap_count++];
    marker.time = length;
    std::memcpy(marker.note, merge_marker, sizeof merge_marker);
    return true;
}

bool fileinfo::append_lap(const lap& source, int time_shift)
{
    if (lap_count == max_laps)
        return false;
    lap& target = laps[lap_count++];
    target = source;
    target.time = wrapping_add(source.time, time_shift);
    return true;
}
