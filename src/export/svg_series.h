// The series that the picture draws, one panel each, and the units they are
// drawn in.
#pragma once

#include <string>
#include <vector>

#include "workout_series.h"

// In the order of the panels.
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
