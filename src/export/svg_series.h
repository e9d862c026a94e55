// The series that the picture draws, one panel each, and how a sample of a
// workout reads in the units of its panel.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "workout_cursor.h"
#include "workout_series.h"

enum class drawn_series { heart_rate, speed, cadence, altitude, power };

struct panel_series {
    drawn_series kind = drawn_series::heart_rate;
    // The panel's caption and unit: "Heart rate", "bpm".
    std::string name;
    std::string unit;
    const char* colour = "#000";
    // Its values are whole numbers, so its grid lines stand at whole ones.
    bool whole_numbers = true;
    // The factor from the workout's SI value to the panel's unit.
    double factor = 1;
};

// The panels for the series that a workout carries, in the order heart
// rate, speed, cadence, altitude, power, in the joined file's units (km/h
// or mph, m or ft). Heart rate is always there.
std::vector<panel_series> panels_of(const workout_series& series);

// The value of a sample in the panel's unit. Speeds and altitudes come back
// to the tenths and whole units they were recorded in, so that a scale is
// not rounded out past a value that only a conversion moved off its round
// number.
inline double panel_value(const panel_series& panel, const workout_sample& sample)
{
    switch (panel.kind) {
    case drawn_series::heart_rate:
        return sample.heart_rate;
    case drawn_series::speed:
        return std::round(sample.speed * panel.factor * 10) / 10;
    case drawn_series::cadence:
        return sample.cadence;
    case drawn_series::altitude:
        return std::round(sample.altitude * panel.factor);
    case drawn_series::power:
        return sample.power;
    }
    return 0;
}
