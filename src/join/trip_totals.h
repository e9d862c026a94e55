// The [Trip] of a joined recording: the totals of the trips of its parts.
#pragma once

#include "recording.h"
#include "unit_conversion.h"

class trip_totals {
public:
    // Takes in a part's trip as read, its values brought to the joined units
    // by units. A trip of all zeros as read is no trip and counts not; one
    // that only converts to all zeros still counts.
    void add(const int (&trip)[trip_count], unit_change units = unit_change::none);
    // The totals of the trips taken in; all zeros when there was none.
    void store(int (&trip)[trip_count]) const;

private:
    void add_values(const int (&trip)[trip_count]);

    __extension__ typedef __int128 wide;

    long long parts = 0;
    int sums[3] = {};           // distance, ascent, total time
    int largest[3] = {};        // maximum altitude, maximum speed, odometer
    wide weighted_sums[2] = {}; // average altitude and speed, times their time
    wide time_sum = 0;
    long long plain_sums[2] = {};
};
