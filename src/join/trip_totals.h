// The [Trip] of a joined recording: the totals of the trips of its parts.
#pragma once

#include "recording.h"

// Whether a part carries a trip: any of its values not 0. A trip is judged
// as read, before it is brought to other units, so that one that only
// converts to all zeros still counts.
bool carries_trip(const int (&trip)[trip_count]);

class trip_totals {
public:
    // Takes in the trip of a part that carries one, in the joined units.
    void add(const int (&trip)[trip_count]);
    // The totals of the trips taken in; all zeros when there was none.
    void store(int (&trip)[trip_count]) const;

private:
    __extension__ typedef __int128 wide;

    long long parts = 0;
    int sums[3] = {};           // distance, ascent, total time
    int largest[3] = {};        // maximum altitude, maximum speed, odometer
    wide weighted_sums[2] = {}; // average altitude and speed, times their time
    wide time_sum = 0;
    long long plain_sums[2] = {};
};
