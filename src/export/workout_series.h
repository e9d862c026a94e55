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

// Reads the carried series out of joined rows, sample_columns values each,
// as sample_list::row_range::visit gives them. A series that is not carried
// is read from the first column and masked to 0, so that reading needs no
// test of whether a series is carried.
class series_reader {
public:
    explicit series_reader(const recording& joined);

    const workout_series& series() const { return carried; }

    template <typename value>
    int heart_rate(const value* row) const
    {
        return static_cast<int>(row[0]);
    }
    // In the joined units: 0.1 km/h or 0.1 mph.
    template <typename value>
    int raw_speed(const value* row) const
    {
        return read(row, speed_column);
    }
    template <typename value>
    int cadence(const value* row) const
    {
        return read(row, cadence_column);
    }
    // In the joined units: m or ft.
    template <typename value>
    int raw_altitude(const value* row) const
    {
        return read(row, altitude_column);
    }
    template <typename value>
    int power(const value* row) const
    {
        return read(row, power_column);
    }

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
    // Where a series stands in a row, and a mask that keeps its values, or
    // none of them where it is not carried.
    struct column {
        int index = 0;
        int mask = 0;
    };

    template <typename value>
    static int read(const value* row, column at)
    {
        return static_cast<int>(row[at.index]) & at.mask;
    }

    workout_series carried;
    column speed_column;
    column cadence_column;
    column altitude_column;
    column power_column;
    // How far one unit of speed goes in a second (0.1 km/h by default), and
    // how high one unit of altitude is. Multiplying by them is much cheaper
    // than dividing, for every sample a writer reads.
    double metres_a_second = 100.0 / 3600;
    double metres_an_altitude_unit = 1;
};
