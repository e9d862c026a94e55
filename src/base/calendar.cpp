#include "calendar.h"

#include <cstring>

namespace {

constexpr int date_length = 8;
constexpr long long tenths_a_day = 24LL * 60 * 60 * 10;

bool is_digits(const char* text, int count)
{
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

int number_at(const char* text, int first, int count)
{
    int number = 0;
    for (int i = first; i < first + count; ++i)
        number = number * 10 + (text[i] - '0');
    return number;
}

// Days from 1 March of the year -400 in the proleptic Gregorian calendar to
// the first of the month. Counting years from March puts the leap day at the
// end of a year, so that each month's start follows from a fixed formula; the
// origin 400 years (one whole cycle) before year 0 keeps every count positive.
long long days_to_month(int year, int month)
{
    const int march_year = (month > 2 ? year : year - 1) + 400;
    const int month_of_march_year = month > 2 ? month - 3 : month + 9;
    const long long days_of_month_starts = (153LL * month_of_march_year + 2) / 5;
    return 365LL * march_year + march_year / 4 - march_year / 100 + march_year / 400 + days_of_month_starts;
}

} // namespace

bool start_instant(const char* date, int tenths, long long& instant)
{
    if (std::strlen(date) != date_length || !is_digits(date, date_length))
        return false;
    const int year = number_at(date, 0, 4);
    const int month = number_at(date, 4, 2);
    const int day = number_at(date, 6, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    instant = (days_to_month(year, month) + day - 1) * tenths_a_day + tenths;
    return true;
}
