// The joined samples on one time line: where the samples of each part stand
// in UTC, and the pauses between parts.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "joined_part.h"
#include "recording.h"
#include "time_zone.h"

// A part with samples, placed on the time line.
struct placed_part {
    std::size_t part = 0; // its index among the parts
    std::size_t first_sample = 0;
    std::size_t sample_count = 0;
    long long first_time = 0; // of its first sample, in UTC seconds
    bool after_pause = false; // a pause lies between it and the part before
};

// A stretch without samples between two parts.
struct workout_pause {
    std::size_t part = 0;               // the index of the part after it
    std::size_t first_sample_after = 0; // the last sample before it is the one before
    long long stopped = 0;              // the time of the last sample before it
    long long resumed = 0;              // the time of the first sample after it

    long long length() const { return resumed - stopped; }
};

// Places the parts with samples one after the other. Each part starts at its
// own date and start time, floored to whole seconds and read in the zone,
// when that is more than one interval after the last sample of the part
// before (a pause); otherwise (an overlap, a clock set wrong, a date that
// cannot be read) one interval after that sample, so that time never runs
// backward. Sample j of a part stands j intervals after its first.
//
// Where some samples have no time (an interval that is no time between
// samples, a part that was not brought to the joined interval, a first part
// whose date cannot be read), the time line is one without times: every
// sample one interval after the one before, from 0, with no pause; the
// interval is then 1 s where the joined one is not a time.
//
// The parts' samples follow each other from index 0, as the join appends
// them; samples past the joined recording's are left out.
class timeline {
public:
    timeline(const recording& joined, const std::vector<joined_part>& parts, const time_zone& zone);

    bool has_times() const { return !untimed; }
    // The first part whose samples have no time, on a time line without
    // times.
    std::optional<std::size_t> untimed_part() const { return untimed; }
    // The seconds from one sample of a part to the next.
    int interval() const { return step; }
    std::size_t sample_count() const { return count; }
    const std::vector<placed_part>& placed() const { return parts_placed; }
    const std::vector<workout_pause>& pauses() const { return pauses_between; }

    // The time of a sample (below sample_count()).
    long long time_of(std::size_t sample) const;
    // How many samples stand at or before time.
    std::size_t samples_until(long long time) const;

private:
    void find_part_without_times(const recording& joined, const std::vector<joined_part>& parts);
    void place_without_times();
    void place_in_zone(const std::vector<joined_part>& parts, const time_zone& zone);

    std::optional<std::size_t> untimed;
    int step = 1;
    std::size_t count = 0;
    std::vector<placed_part> parts_placed;
    std::vector<workout_pause> pauses_between;
};
