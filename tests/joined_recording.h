// Joined recordings built by hand the way the join builds one, with the
// facts about their parts beside them, for the tests of the joined workout
// and of the writers that take it.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "joined_part.h"
#include "recording.h"
#include "time_text.h"
#include "workout.h"

using row = std::vector<int>;

// One part as its own file has it.
struct part_spec {
    std::string date = "20240316";
    std::string start = "10:00:00.0";
    std::vector<row> rows;
    std::vector<int> lap_times; // tenths from its own start
    int length = 0;             // tenths
    int interval = 0;           // 0: the joined interval
    bool resampled = false;
};

inline part_spec part_at(const char* date, const char* start, std::size_t samples, int length = 0)
{
    part_spec spec;
    spec.date = date;
    spec.start = start;
    spec.rows.assign(samples, row{120});
    spec.length = length;
    return spec;
}

// A joined recording built as the join builds one: each part's samples
// appended, a marker lap before each later part's laps, lap times moved on
// by the lengths of the parts before; and the facts about each part.
class joined_recording {
public:
    joined_recording(const char* smode, int interval, int columns)
    {
        std::strcpy(joined.params.smode, smode);
        joined.params.interval = interval;
        joined.hrd_cols = columns;
    }

    void add(const part_spec& spec)
    {
        joined_part part;
        part.path = "part" + std::to_string(parts.size() + 1) + ".hrm";
        part.date = spec.date;
        part.start_time = spec.start;
        part.start_tenths = time_str2int(spec.start.c_str());
        part.interval = spec.interval == 0 ? joined.params.interval : spec.interval;
        part.length = spec.length;
        part.resampled = spec.resampled;
        part.first_sample = joined.hrdata.size();
        part.sample_count = spec.rows.size();
        part.first_lap = joined.lap_count;
        const int shift = joined.params.length;
        if (!parts.empty())
            add_lap(shift);
        for (int time : spec.lap_times)
            add_lap(wrapping_sum(shift, time));
        part.lap_count = joined.lap_count - part.first_lap;
        for (const row& values : spec.rows) {
            int full[sample_columns] = {};
            std::copy(values.begin(), values.end(), full);
            joined.hrdata.append(full);
        }
        joined.params.length = wrapping_sum(joined.params.length, spec.length);
        parts.push_back(part);
    }

    workout build(time_zone zone = time_zone::fixed_offset(60)) const
    {
        workout_options options;
        options.zone = zone;
        return workout(joined, parts, options);
    }

    recording joined;
    std::vector<joined_part> parts;

private:
    // The join adds lap times and lengths in 32 bits that wrap.
    static int wrapping_sum(int a, int b)
    {
        return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
    }
    void add_lap(int time) { joined.laps[joined.lap_count++].time = time; }
};
