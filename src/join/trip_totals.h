// The [Trip] of a joined recording: the totals of the trips of its parts.
#pragma once

#include "recording.h"

class trip_totals {
public:
    // Takes in a part's trip; a trip of all zeros is no trip and counts not.
    void add(const int (&trip)[trip_count]);
    // The totals of the trips taken in; all zeros when there was none.
    void store(int (&trip)[trip_count]) const;

private:
    __extension__ typedef __int128 wide;

    long long parts = 0;
    int sums[3] = {}; // distance, ascent, total time
    int largest[3] = {}; // maximum altitude, maximum speed, odometer
    wide weighted_sums[2] = {}; // average altitude and speed, times their time
    wide time_sum = 0;
    long long plain_sums[2] = {};
};
