// What the join did with one part: where its samples and laps stand in the
// joined recording, and what was changed on the way. The writers that put
// the joined workout on a real time line, or draw it, take these facts
// instead of reading the parts again.
#pragma once

#include <cstddef>
#include <string>

struct joined_part {
    // The path the console names the part by.
    std::string path;
    // Its Date= and StartTime= texts, as read.
    std::string date;
    std::string start_time;
    // Its start time in tenths after midnight, as the reader turns a time
    // into tenths (so that it always reads).
    int start_tenths = 0;
    // Its Interval= and Length= (tenths), as read.
    int interval = 0;
    int length = 0;
    // Its samples in the joined recording: the index of the first and how
    // many there are (after resampling).
    std::size_t first_sample = 0;
    std::size_t sample_count = 0;
    // Its laps in the joined lap table: the index of the first, which for a
    // later part is the join marker before it, and how many there are,
    // marker included (fewer where the table was full).
    int first_lap = 0;
    int lap_count = 0;
    // Its speed and altitude were converted to the joined units.
    bool converted = false;
    // Its samples were resampled from interval to the joined interval.
    bool resampled = false;
    // The kinds of series that read 0 in its samples because it lacks them,
    // as the console lists them ("cadence, power"); empty when none.
    std::string zero_series;
    // It starts before the part before it ends.
    bool overlap = false;
};
