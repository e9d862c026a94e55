// What a recording's SMode text says about its [HRData] columns and units.
#pragma once

#include "recording.h"

// The kinds of the columns that may follow heart rate, in the order in which
// a row holds them. Balance and pedalling index share the last column.
enum column_kind : int { speed, cadence, altitude, power, balance, optional_kind_count };

constexpr int series_flag_count = 6; // speed to pedalling index

struct smode_info {
    bool known = false; // the first eight characters are all '0' or '1'
    bool series[series_flag_count] = {};
    char units = '0'; // '0' metric, '1' imperial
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

// Whether the recording's SMode is known and its rows have the columns it gives
// (one without samples has no rows to contradict it).
bool matches_smode(const recording& checked);
