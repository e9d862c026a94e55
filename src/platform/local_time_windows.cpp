#include "local_time.h"

#include <windows.h>

#include "civil_time.h"

namespace {

// The years a SYSTEMTIME can hold.
constexpr long long first_year = 1601;
constexpr long long last_year = 30827;

bool system_time_of(long long seconds, SYSTEMTIME& time)
{
    const civil_time civil = civil_from_seconds(seconds);
    if (civil.year < first_year || civil.year > last_year)
        return false;
    time = SYSTEMTIME{};
    time.wYear = static_cast<WORD>(civil.year);
    time.wMonth = static_cast<WORD>(civil.month);
    time.wDay = static_cast<WORD>(civil.day);
    time.wHour = static_cast<WORD>(civil.hour);
    time.wMinute = static_cast<WORD>(civil.minute);
    time.wSecond = static_cast<WORD>(civil.second);
    return true;
}

long long seconds_of(const SYSTEMTIME& time)
{
    civil_time civil;
    civil.year = time.wYear;
    civil.month = time.wMonth;
    civil.day = time.wDay;
    civil.hour = time.wHour;
    civil.minute = time.wMinute;
    civil.second = time.wSecond;
    return seconds_from_civil(civil);
}

} // namespace

// A null zone stands for the zone the machine is set to, with the daylight
// saving rule it has for the year of the time given.
int local_offset_at_local_time(long long local_seconds)
{
    SYSTEMTIME local;
    SYSTEMTIME utc;
    if (!system_time_of(local_seconds, local) || !TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc))
        return 0;
    return static_cast<int>(local_seconds - seconds_of(utc));
}

int local_offset_at_instant(long long utc_seconds)
{
    SYSTEMTIME utc;
    SYSTEMTIME local;
    if (!system_time_of(utc_seconds, utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return 0;
    return static_cast<int>(seconds_of(local) - utc_seconds);
}
