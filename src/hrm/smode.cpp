/*
 * Reads an SMode text once into an smode_info, then answers from it how many [HRData] columns a
 * row has and where each kind of column sits; matches_smode compares a recording's column count
 * with that.
 */
#include "smode.h"

namespace {

constexpr int cycling_position = 6;
constexpr int known_length = 8;

} // namespace

smode_info read_smode(const char* smode)
{
    smode_info info;
    // An SMode shorter than eight characters stops here at its terminating zero, so info stays
    // unknown with every flag false.
    for (int i = 0; i < known_length; ++i) {
        if (smode[i] != '0' && smode[i] != '1')
            return info;
    }
    info.known = true;
    for (int i = 0; i < series_flag_count; ++i)
        info.series[i] = smode[i] == '1';
    info.cycling = smode[cycling_position] == '1';
    info.units = smode[smode_units_position];
    return info;
}

bool has_column(const smode_info& info, column_kind kind)
{
    // Balance and pedalling index share one column, so either flag gives it.
    if (kind == balance)
        return info.series[balance] || info.series[balance + 1];
    return info.series[kind];
}

int column_count(const smode_info& info)
{
    // For "11010000", speed, cadence and power are on: 1 + 3 = 4 columns.
    int count = 1;
    for (const column_kind kind : column_kinds)
        count += has_column(info, kind) ? 1 : 0;
    return count;
}

int column_index(const smode_info& info, column_kind kind)
{
    // Heart rate is column 0, and each kind switched on before this one moves it along: for
    // "11010000", power is at 1 + 1 + 1 = 3.
    int index = 1;
    for (int before = 0; before < kind; ++before)
        index += has_column(info, column_kinds[before]) ? 1 : 0;
    return index;
}

const char* column_kind_name(column_kind kind)
{
    static const char* const names[optional_kind_count] = {"speed", "cadence", "altitude", "power", "balance"};
    return names[kind];
}

bool matches_smode(const smode_info& info, const recording& checked)
{
    return info.known && (!checked.has_samples() || checked.hrd_cols == column_count(info));
}

bool matches_smode(const recording& checked)
{
    return matches_smode(read_smode(checked.params.smode), checked);
}
