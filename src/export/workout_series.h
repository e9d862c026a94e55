// Which series a workout carries beside heart rate, where they stand in the
// joined rows, and what their values are in SI units.
#pragma once

#include "recording.h"

struct workout_series {
    bool speed = false;
    bool cadence = false;
    bool altitude = false;
    bool power = false;
    // The joined SMode is known and gives as many columns as the samples
    // have. When it does not, the other columns cannot be told apart and
    // only heart rate is carried.
    bool described_by_smode = false;
    // Speeds are in 0.1 mph and altitudes in ft in the joined rows, not in
    // 0.1 km/h and m.
    bool imperial = false;
};

// Reads the carried series out of joined rows held in row_slots values:
// the row's values and a 0 after them, which is where a series that is not
// carried is read. Reading needs no test of whether a series is carried.
class series_reader {
public:
    static constexpr int row_slots = sample_columns + 1;

    explicit series_reader(const recording& joined);

    const workout_series& series() const { return carried; }

    int heart_rate(const int* row) const { return row[0]; }
    // In the joined units: 0.1 km/h or 0.1 mph.
    int raw_speed(const int* row) const { return row[speed_index]; }
    int cadence(const int* row) const { return row[cadence_index]; }
    // In the joined units: m or ft.
    int raw_altitude(const int* row) const { return row[altitude_index]; }
    int power(const int* row) const { return row[power_index]; }

    // A speed in the joined units in m/s.
    double metres_per_second(double raw_speed_value) const { return raw_speed_value * metres_a_second; }
    // The distance covered in seconds at raw_speed_sum, the sum of speeds in
    // the joined units, in m.
    double metres_covered(long long raw_speed_sum, int seconds) const
    {
        return static_cast<double>(raw_speed_sum) * seconds * metres_a_second;
    }
    // An altitude in the joined units in m.
    double metres_high(int raw_altitude_value) const { return raw_altitude_value * metres_an_altitude_unit; }

private:
    workout_series carried;
    int speed_index = sample_columns;
    int cadence_index = sample_columns;
    int altitude_index = sample_columns;
    int power_index = sample_columns;
    // How far one unit of speed goes in a second (0.1 km/h by default), and
    // how high one unit of altitude is. Multiplying by them is much cheaper
    // than dividing, for every sample a writer reads.
    double metres_a_second = 100.0 / 3600;
    double metres_an_altitude_unit = 1;
};
