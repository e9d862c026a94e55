// Calendar dates from seconds since 1970 and back, across leap days,
// centuries, the 32-bit limits and times before 1970.
#include <gtest/gtest.h>

#include "civil_time.h"

namespace {

// One checkpoint: seconds since 1970 and the calendar time they must give, tested in both
// directions.
struct civil_case {
    const char* what;
    long long seconds;
    civil_time time;
};

// The cases include negative seconds, the limits of 32-bit time and a century that is not a leap
// year, where a division that truncates would land on the wrong day.
const civil_case civil_cases[] = {
    {"the start of the count", 0, {1970, 1, 1, 0, 0, 0}},
    {"the second before it", -1, {1969, 12, 31, 23, 59, 59}},
    {"a leap day of a year divisible by 400", 951782400, {2000, 2, 29, 0, 0, 0}},
    {"the day after it", 951868800, {2000, 3, 1, 0, 0, 0}},
    {"a leap day of 2024", 1709164800, {2024, 2, 29, 0, 0, 0}},
    {"the first second past 32 bits", 2147483648LL, {2038, 1, 19, 3, 14, 8}},
    {"the lowest 32-bit time", -2147483648LL, {1901, 12, 13, 20, 45, 52}},
    {"the last second of year 9999", 253402300799LL, {9999, 12, 31, 23, 59, 59}},
    {"1900 is no leap year: 1 March follows 28 February", -2203891200LL, {1900, 3, 1, 0, 0, 0}},
};

TEST(civil_time, dates_from_seconds_and_back)
{
    for (const civil_case& c : civil_cases) {
        SCOPED_TRACE(c.what);
        const civil_time got = civil_from_seconds(c.seconds);
        EXPECT_EQ(got.year, c.time.year);
        EXPECT_EQ(got.month, c.time.month);
        EXPECT_EQ(got.day, c.time.day);
        EXPECT_EQ(got.hour, c.time.hour);
        EXPECT_EQ(got.minute, c.time.minute);
        EXPECT_EQ(got.second, c.time.second);
        // The reverse conversion must give back exactly the same seconds, so each case is also a
        // round trip.
        EXPECT_EQ(seconds_from_civil(c.time), c.seconds);
    }
}

TEST(civil_time, floor_division_rounds_toward_minus_infinity)
{
    EXPECT_EQ(floor_divide(7, 10), 0);
    // The built-in division truncates toward zero and gives 0 for -1 / 10. Rounding down gives -1,
    // so the second before 1970 lands on the day before.
    EXPECT_EQ(floor_divide(-1, 10), -1);
    // An exact negative multiple stays exact: -10 gives -1, not -2.
    EXPECT_EQ(floor_divide(-10, 10), -1);
    EXPECT_EQ(floor_divide(-11, 10), -2);
    EXPECT_EQ(floor_divide(20, 10), 2);
}

} // namespace
