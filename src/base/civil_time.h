// Dates and times of day on the proleptic Gregorian calendar, as seconds
// counted from 1970-01-01 00:00. The same count serves UTC and a local clock
// read as if it were UTC.
#pragma once

struct civil_time {
    long long year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The date and time of day that lies seconds after 1970-01-01 00:00 (before
// it when negative).
civil_time civil_from_seconds(long long seconds);

// The seconds from 1970-01-01 00:00 to time, which must be a valid date and
// time of day (second 60 counts as the next minute's first).
long long seconds_from_civil(const civil_time& time);

// The largest whole number not above dividend / divisor (divisor above 0).
inline long long floor_divide(long long dividend, long long divisor)
{
    const long long quotient = dividend / divisor;
    return quotient * divisor > dividend ? quotient - 1 : quotient;
}
