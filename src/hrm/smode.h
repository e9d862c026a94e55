// What a recording's SMode text says about its [HRData] columns and units.
#pragma once

#include "recording.h"

// The kinds of the columns that may follow heart rate, in the order in which
// a row holds them. Balance and pedalling index share the last column.
enum column_kind : int { speed, cadence, altitude, power, balance, optional_kind_count };

constexpr column_kind column_kinds[optional_kind_count] = {speed, cadence, altitude, power, balance};

constexpr int series_flag_count = 6; // speed to pedalling index

// The character of an SMode that gives the units: '0' metric, '1' imperial.
constexpr int smode_units_position = 7;

// An SMode read once: whether it is known (its first eight characters are
// all '0' or '1'), the series it switches on, whether it marks cycling data
// and its units.
struct smode_info {
    bool known = false;
    bool series[series_flag_count] = {};
    bool cycling = false; // the 7th character is '1'
    char units = '0';     // '0' metric, '1' imperial
};

smode_info read_smode(const char* smode);

// Whether the SMode gives its recording a column of this kind.
bool has_column(const smode_info& info, column_kind kind);

// 1 for heart rate plus one per kind of column switched on.
int column_count(const smode_info& info);

// The index of the column of this kind in a row, which must exist.
int column_index(const smode_info& info, column_kind kind);

// The name of a kind of column, as the console names it ("speed", ...).
const char* column_kind_name(column_kind kind);

// Whether the SMode is known and the recording's rows have the columns it
// gives (one without samples has no rows to contradict it).
bool matches_smode(const smode_info& info, const recording& checked);
bool matches_smode(const recording& checked);
