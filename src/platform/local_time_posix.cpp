#include "local_time.h"

#include <cerrno>
#include <ctime>

#include "civil_time.h"

// The zone is read again on every call (tzset), so that a change of TZ
// counts from the next call on; glibc's localtime_r alone keeps the zone it
// read first.

namespace {

bool fits_time_t(long long seconds)
{
    return static_cast<long long>(static_cast<std::time_t>(seconds)) == seconds;
}

int offset_between(long long local_seconds, long long utc_seconds)
{
    return static_cast<int>(local_seconds - utc_seconds);
}

} // namespace

int local_offset_at_local_time(long long local_seconds)
{
    const civil_time local = civil_from_seconds(local_seconds);
    std::tm fields{};
    fields.tm_year = static_cast<int>(local.year - 1900);
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    // The zone's own rules say whether daylight saving is in force then.
    fields.tm_isdst = -1;
    tzset();
    errno = 0;
    const std::time_t utc = std::mktime(&fields);
    // mktime gives -1 both for failure and for the second before 1970.
    if (utc == static_cast<std::time_t>(-1) && errno != 0)
        return 0;
    return offset_between(local_seconds, static_cast<long long>(utc));
}

int local_offset_at_instant(long long utc_seconds)
{
    if (!fits_time_t(utc_seconds))
        return 0;
    const std::time_t instant = static_cast<std::time_t>(utc_seconds);
    std::tm fields{};
    tzset();
    if (localtime_r(&instant, &fields) == nullptr)
        return 0;
    civil_time local;
    local.year = fields.tm_year + 1900LL;
    local.month = fields.tm_mon + 1;
    local.day = fields.tm_mday;
    local.hour = fields.tm_hour;
    local.minute = fields.tm_min;
    local.second = fields.tm_sec;
    return offset_between(seconds_from_civil(local), utc_seconds);
}
