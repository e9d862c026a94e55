// Times as ISO 8601 text, for writers that write a time for every sample:
// the date is worked out once a day, the hour and minute once a minute.
#pragma once

#include <cstddef>

// The most characters that date_time_text::put writes.
constexpr std::size_t longest_date_time = 32;

class date_time_text {
public:
    // Writes the time seconds after 1970-01-01 00:00 as "2002-11-20T13:10:42"
    // at out, without a terminating zero; returns the position after it. The
    // year has at least four digits, and a sign before it when it lies
    // before year 0.
    char* put(char* out, long long seconds);

private:
    // Times come mostly in order, most of them in the minute of the one
    // before: its text is kept, and only the seconds are written anew.
    void learn_minute_of(long long seconds);
    void learn_day_of(long long seconds);

    // The day whose date is kept, and its first second.
    long long day_start = 0;
    bool day_known = false;
    // The minute whose text, date and time up to its seconds, is kept, and
    // its first second.
    long long minute_start = 0;
    bool minute_known = false;
    char text[longest_date_time] = {};
    std::size_t date_size = 0;
    std::size_t text_size = 0;
};

// The same, in local time with its offset from UTC after it:
// "2002-11-20T13:10:42+01:00", and "+00:00" for UTC too, so that every
// time reads the same way.
class zoned_date_time_text {
public:
    // The most characters that put writes.
    static constexpr std::size_t longest = longest_date_time + 6;

    // Writes the local time at utc_seconds, offset_seconds east of UTC, at
    // out; returns the position after it. An offset is written in whole
    // minutes, and the local time shown is UTC plus that offset, so that the
    // two together name the instant even where the zone's offset had
    // seconds, as local mean time had before standard time.
    char* put(char* out, long long utc_seconds, int offset_seconds);

private:
    void learn_offset(int minutes);

    date_time_text clock;
    int offset_minutes = 0;
    char offset_text[6] = {'+', '0', '0', ':', '0', '0'};
};
