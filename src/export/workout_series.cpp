#include "workout_series.h"

#include "smode.h"

namespace {

// 0.1 mph in metres an hour, and a foot in metres.
constexpr double metres_an_hour_imperial = 160.9344;
constexpr double metres_a_foot = 0.3048;

int index_if_carried(const smode_info& info, column_kind kind, bool& carried)
{
    carried = has_column(info, kind);
    return carried ? column_index(info, kind) : sample_columns;
}

} // namespace

series_reader::series_reader(const recording& joined)
{
    carried.described_by_smode = matches_smode(joined);
    if (!carried.described_by_smode)
        return;
    const smode_info info = read_smode(joined.params.smode);
    speed_index = index_if_carried(info, column_kind::speed, carried.speed);
    cadence_index = index_if_carried(info, column_kind::cadence, carried.cadence);
    altitude_index = index_if_carried(info, column_kind::altitude, carried.altitude);
    power_index = index_if_carried(info, column_kind::power, carried.power);
    if (info.units == '1') {
        carried.imperial = true;
        metres_a_second = metres_an_hour_imperial / 3600;
        metres_an_altitude_unit = metres_a_foot;
    }
}
