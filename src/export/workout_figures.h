// What a lap, or the whole session, of a workout comes to.
#pragma once

#include <climits>
#include <cstddef>

#include "sample_list.h"
#include "workout_series.h"

// Speeds are in m/s, distances in m and times in seconds. The figures of a
// series that the workout does not carry read 0.
struct workout_figures {
    // Its samples: the index of the first and one past the last; both the
    // same when it has none.
    std::size_t first_sample = 0;
    std::size_t end_sample = 0;
    // The UTC time of its first sample; where it has none, of where it
    // stands: one interval after the sample before it.
    long long start_time = 0;
    // From its first sample to its last plus one interval.
    long long elapsed = 0;
    // Elapsed, less each pause within it.
    long long timer = 0;
    double distance = 0;
    // Heart rate over the samples that have a reading (above 0), when any
    // has one; the average rounded to the nearest beat.
    bool has_heart_rate = false;
    int heart_rate_average = 0;
    int heart_rate_max = 0;
    // A speed below 0 counts as 0, as it does in the distance.
    double speed_average = 0;
    double speed_max = 0;
    double cadence_average = 0;
    int cadence_max = 0;
    double power_average = 0;
    int power_max = 0;
};

// The sums of the values of a range of samples in the joined units, from
// which its figures follow.
struct figure_sums {
    long long samples = 0;
    long long heart_rate_sum = 0;
    long long heart_rate_readings = 0;
    int heart_rate_max = 0;
    long long speed_sum = 0;
    int speed_max = 0;
    long long cadence_sum = 0;
    int cadence_max = INT_MIN;
    long long power_sum = 0;
    int power_max = INT_MIN;

    // Adds the rows first_row to end_row (one past the last) of a range.
    void add_rows(
        const sample_list::row_range& rows, std::size_t first_row, std::size_t end_row, const series_reader& reader);
    // Adds the rows' count and speeds alone.
    void add_speeds(
        const sample_list::row_range& rows, std::size_t first_row, std::size_t end_row, const series_reader& reader);
    void add(const figure_sums& other);
};

// The figures that follow from the values of samples that add up to sums,
// taken interval seconds apart: the distance, heart rate, speed, cadence and
// power. Their place and times are left at 0.
workout_figures value_figures_of(const figure_sums& sums, const series_reader& reader, int interval);
// The distance alone, from sums of the speeds alone; the other figures of
// values are left at 0.
workout_figures distance_figures_of(const figure_sums& sums, const series_reader& reader, int interval);
