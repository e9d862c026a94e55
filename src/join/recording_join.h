// Copying the first part of a join into the joined recording and appending
// each later part behind it on one time line.
#pragma once

#include "console.h"
#include "recording.h"
#include "trip_totals.h"
#include "unit_conversion.h"

// Where each column of an appended part's samples goes: the index of a
// column of the joined recording, or -1 for a column that is left out.
// Columns that no column goes to read 0.
struct column_map {
    int target[sample_columns];
};

// Every column stays where it is.
constexpr column_map same_columns{{0, 1, 2, 3, 4, 5}};

// A joined recording as it grows, with what the join keeps beside it: the
// [Trip] totals of the parts so far, and whether left-out laps were
// reported.
class recording_join {
public:
    // Joins into the fresh recording result; says on the console what it
    // leaves out.
    recording_join(recording& result, console& warnings) : joined(result), said(warnings) { }

    // Takes the first part into the result (not its path): its samples are
    // taken over, with their columns moved in place. The part is brought to
    // the units the user chose for the result on the way.
    void start_with(recording&& part, const column_map& columns = same_columns, const part_unit_change& units = {});
    // Appends a part behind the result on one time line, with a marker lap
    // "FILES MERGED HERE!" between them, taking over its samples. Laps past
    // the table's capacity are left out, with a warning the first time.
    // [Trip] becomes the totals of every part so far. The part is brought to
    // the result's units on the way.
    void append(recording&& part, const column_map& columns = same_columns, const part_unit_change& units = {});

private:
    void copy_header_of(const recording& part, bool part_carries_trip);
    void join_behind(const recording& part, bool part_carries_trip);
    void take_samples_of(recording& part, const column_map& columns);
    // Appends a lap at lap_count unless the table is full; false then.
    bool append_marker_lap();
    bool append_lap(const lap& source, int time_shift);

    recording& joined;
    console& said;
    trip_totals trips;
    bool laps_left_out_reported = false;
};
