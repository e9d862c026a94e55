/*
 * Builds the panel list in a fixed order. Heart rate is always first, and the other four follow
 * only where the workout's series flags them. Each panel gets its caption, unit, colour and the
 * factor from the SI value. The imperial flag picks mph and feet over km/h and metres.
 */
#include "svg_series.h"

namespace {

// A metre a second in km/h and in mph, and a metre in feet.
constexpr double kmh_a_metre_a_second = 3.6;
// 1609.344 m make a mile, so 1 m/s is about 2.237 mph.
constexpr double mph_a_metre_a_second = 3600 / 1609.344;
// 0.3048 m make a foot, so 1 m is about 3.281 ft.
constexpr double feet_a_metre = 1 / 0.3048;

} // namespace

std::vector<panel_series> panels_of(const workout_series& series)
{
    std::vector<panel_series> panels;
    panels.push_back({drawn_series::heart_rate, "Heart rate", "bpm", "#d62728", true, 1});
    if (series.speed) {
        // Speed is the only panel whose whole_numbers is false, so its grid may step in tenths.
        panels.push_back({drawn_series::speed, "Speed", series.imperial ? "mph" : "km/h", "#1f77b4", false,
            series.imperial ? mph_a_metre_a_second : kmh_a_metre_a_second});
    }
    if (series.cadence)
        panels.push_back({drawn_series::cadence, "Cadence", "rpm", "#2ca02c", true, 1});
    if (series.altitude) {
        panels.push_back({drawn_series::altitude, "Altitude", series.imperial ? "ft" : "m", "#8c564b", true,
            series.imperial ? feet_a_metre : 1});
    }
    if (series.power)
        panels.push_back({drawn_series::power, "Power", "W", "#9467bd", true, 1});
    return panels;
}
