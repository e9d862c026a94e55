/*
 * Converts between a count of seconds from 1970-01-01 and calendar fields. Seconds are split into
 * whole days and a second of the day, and days into 400-year cycles of a calendar whose years
 * begin on 1 March. floor_divide rounds toward minus infinity, so times before 1970 land on the
 * right day and cycle.
 */
#include "civil_time.h"

namespace {

constexpr long long seconds_a_day = 24LL * 60 * 60;
// Days in 400 years, the cycle after which the calendar repeats.
constexpr long long days_a_cycle = 146097;
// Days from 1 March of year 0 to 1970-01-01.
constexpr long long days_to_1970 = 719468;

// Counting years from 1 March puts the leap day at the end of a year, so
// that the days before each month follow from one formula.
long long days_from_date(long long year, int month, int day)
{
    // January and February belong to the previous March year: 2024-02-29 is month 11 of March year
    // 2023, at day (153 * 11 + 2) / 5 + 28 = 365.
    const long long march_year = month <= 2 ? year - 1 : year;
    const long long cycle = floor_divide(march_year, 400);
    const long long year_of_cycle = march_year - cycle * 400;
    const long long month_from_march = month > 2 ? month - 3 : month + 9;
    // Example: April, month 1 from March, starts (153 + 2) / 5 = 31 days in.
    const long long day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
    const long long day_of_cycle = year_of_cycle * 365 + year_of_cycle / 4 - year_of_cycle / 100 + day_of_year;
    return cycle * days_a_cycle + day_of_cycle - days_to_1970;
}

void date_from_days(long long days, civil_time& time)
{
    // Moves the origin to 1 March of year 0, so that day_of_cycle is never negative, even when
    // days is.
    const long long from_march_of_0 = days + days_to_1970;
    const long long cycle = floor_divide(from_march_of_0, days_a_cycle);
    const long long day_of_cycle = from_march_of_0 - cycle * days_a_cycle;
    const long long year_of_cycle =
        (day_of_cycle - day_of_cycle / 1460 + day_of_cycle / 36524 - day_of_cycle / (days_a_cycle - 1)) / 365;
    const long long day_of_year = day_of_cycle - (365 * year_of_cycle + year_of_cycle / 4 - year_of_cycle / 100);
    const long long month_from_march = (5 * day_of_year + 2) / 153;
    time.day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    time.month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    // Month 1 or 2 lies in the civil year after its March year, hence the added one.
    time.year = cycle * 400 + year_of_cycle + (time.month <= 2 ? 1 : 0);
}

} // namespace

civil_time civil_from_seconds(long long seconds)
{
    civil_time time;
    // For -1, days is -1 rather than 0, and second_of_day is 86399, giving 1969-12-31 23:59:59.
    const long long days = floor_divide(seconds, seconds_a_day);
    date_from_days(days, time);
    const long long second_of_day = seconds - days * seconds_a_day;
    time.hour = static_cast<int>(second_of_day / 3600);
    time.minute = static_cast<int>(second_of_day / 60 % 60);
    time.second = static_cast<int>(second_of_day % 60);
    return time;
}

long long seconds_from_civil(const civil_time& time)
{
    return days_from_date(time.year, time.month, time.day) * seconds_a_day + time.hour * 3600LL + time.minute * 60LL
        + time.second;
}
