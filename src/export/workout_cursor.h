// Reading a workout's samples in order, from any sample on, as a writer
// formats them: on one thread from the first, or in blocks on several.
#pragma once

#include <cstddef>

#include "time_zone.h"
#include "workout.h"

// One sample of a workout. Values of a series that the workout does not
// carry read 0.
struct workout_sample {
    std::size_t index = 0;
    long long time = 0;       // UTC seconds
    long long elapsed = 0;    // seconds since the first sample, pauses included
    int local_offset = 0;     // of the workout's zone at time, in seconds east of UTC
    std::size_t lap = 0;      // its lap in workout::laps()
    bool after_pause = false; // the first sample after a pause
    int heart_rate = 0;       // bpm; 0 is no reading
    double speed = 0;         // m/s
    int cadence = 0;          // rpm
    double altitude = 0;      // m
    int power = 0;            // W
    double distance = 0;      // m covered before this sample
};

// Walks the samples of a workout, which must outlive it. Starting costs at
// most the reading of one block of samples; each step after that costs about
// as much as reading a row.
class workout_cursor {
public:
    // Stands at the sample first_index, or at the end when there is none.
    workout_cursor(const workout& source, std::size_t first_index);

    bool at_end() const { return here.index >= count; }
    // The sample the cursor stands at (not at the end).
    const workout_sample& sample() const { return here; }
    // Moves on to the next sample, or to the end.
    void next();

private:
    void enter_range(std::size_t index, std::size_t first_row);
    void enter_part(std::size_t index);
    void enter_lap_of_sample();
    void read_row();

    // What every step needs is kept here, one load away.
    const workout& source;
    const std::size_t count;
    const long long first_time;
    const int step;
    const bool timed;
    const series_reader reader;
    std::size_t range_index = 0;
    std::size_t row = 0;
    std::size_t range_rows = 0;
    std::size_t placed_index = 0;
    std::size_t next_part_start = 0;
    std::size_t lap_end = 0;
    long long speed_sum = 0;
    int raw_speed = 0;
    zone_offset_cache offsets;
    workout_sample here;
};
