// Bringing a recording's values from metric to imperial units or back, so
// that a joined file holds one unit system: the speed and altitude of its
// samples and laps and the distances, heights and speeds of its [Trip].
#pragma once

#include "recording.h"
#include "sample_list.h"
#include "smode.h"

enum class unit_change { none, to_imperial, to_metric };

// The change that brings a part to the joined units, with the part's own
// SMode, which finds its speed and altitude columns.
struct part_unit_change {
    unit_change change = unit_change::none;
    smode_info part_smode;
};

// The change that brings a part recorded with part_smode to the units of
// first_smode: none unless both SModes are known, their units differ and the
// part's columns are known (its SMode describes its rows, or it has none).
unit_change unit_change_for(const smode_info& part_smode, const smode_info& first_smode, bool part_columns_known);

// A distance or a speed (km or 0.1 km/h against mi or 0.1 mph) and a height
// (m against ft) in the other unit, rounded to the nearest integer with
// halves away from zero and held within the range of int.
int convert_distance(int value, unit_change change);
int convert_height(int value, unit_change change);

// The speed and altitude columns of every sample, found by the part's SMode.
void convert_sample_units(sample_list& samples, const smode_info& part_smode, unit_change change);

// The lap's speed and altitude.
void convert_lap_units(lap& part_lap, unit_change change);

// Distance, ascent, the altitudes, the speeds and the odometer; the time
// stays.
void convert_trip_units(int (&trip)[trip_count], unit_change change);

// Brings a part to other units: the speed and altitude of its samples, found
// by its own SMode, and of its laps, and its [Trip].
void convert_part_units(recording& part, const part_unit_change& units);

// Whether bringing the part to other units would change any of its values:
// a value that converts to itself (0, or a height of 1 ft, which is 0.3 m)
// does not count. Asked before the part is converted.
bool conversion_changes_values(const recording& part, const part_unit_change& units);
