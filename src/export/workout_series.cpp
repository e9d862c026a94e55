/*
 * Works out from the joined recording's SMode which columns hold speed, cadence, altitude and
 * power, and what one unit of each is in SI.
 */
#include "workout_series.h"

#include "smode.h"

namespace {

// 0.1 mph in metres an hour, and a foot in metres.
constexpr double metres_an_hour_imperial = 160.9344;
constexpr double metres_a_foot = 0.3048;

} // namespace

series_reader::series_reader(const recording& joined)
{
    carried.described_by_smode = matches_smode(joined);
    if (!carried.described_by_smode)
        return;
    const smode_info info = read_smode(joined.params.smode);
    auto column_if_carried = [&info](column_kind kind, bool& is_carried) {
        is_carried = has_column(info, kind);
        // A mask of -1 keeps every bit of the value; the default column reads column 0 with mask
        // 0, which always gives 0.
        return is_carried ? column{column_index(info, kind), -1} : column{};
    };
    speed_column = column_if_carried(column_kind::speed, carried.speed);
    cadence_column = column_if_carried(column_kind::cadence, carried.cadence);
    altitude_column = column_if_carried(column_kind::altitude, carried.altitude);
    power_column = column_if_carried(column_kind::power, carried.power);
    // Units '1' make one unit of speed 160.9344 / 3600, about 0.0447 m/s.
    if (info.units == '1') {
        carried.imperial = true;
        metres_a_second = metres_an_hour_imperial / 3600;
        metres_an_altitude_unit = metres_a_foot;
    }
}
