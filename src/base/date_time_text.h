// Times as ISO 8601 text, for writers that write a time for every sample:
// the date is worked out once a day, and each time of day from its seconds.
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
    void learn_day_of(long long seconds);

    // The day whose date is kept: its first second and its text.
    long long day_start = 0;
    bool day_known = false;
    char date[longest_date_time] = {};
    std::size_t date_size = 0;
};
