#include "time_zone.h"

#include <climits>

#include "local_time.h"

namespace {

// No zone changes its offset twice within a day and back again, so an
// offset that is the same at both ends of a day holds all of it.
constexpr long long span_seconds = 24LL * 60 * 60;

} // namespace

int time_zone::offset_at_local_time(long long local_seconds) const
{
    return fixed ? fixed_seconds : local_offset_at_local_time(local_seconds);
}

int time_zone::offset_at_instant(long long utc_seconds) const
{
    return fixed ? fixed_seconds : local_offset_at_instant(utc_seconds);
}

// A fixed offset holds at every instant.
zone_offset_cache::zone_offset_cache(const time_zone& zone) : source(zone)
{
    if (source.is_fixed()) {
        known_from = LLONG_MIN;
        known_to = LLONG_MAX;
        known_offset = source.offset_at_instant(0);
    }
}

// A wall-clock time whose instant, taken with the known offset, lies where
// that offset holds is that instant's local time. A time that the clocks
// skip never passes this test, and the zone tells its offset.
int zone_offset_cache::offset_at_local_time(long long local_seconds)
{
    const long long instant = local_seconds - known_offset;
    if (instant >= known_from && instant <= known_to)
        return known_offset;
    const int offset = source.offset_at_local_time(local_seconds);
    learn_span_from(local_seconds - offset);
    return offset;
}

void zone_offset_cache::learn_span_from(long long utc_seconds)
{
    known_offset = source.offset_at_instant(utc_seconds);
    known_from = utc_seconds;
    long long same = utc_seconds;
    long long other = utc_seconds + span_seconds;
    if (source.offset_at_instant(other) == known_offset) {
        known_to = other;
        return;
    }
    // The offset at same is the known one and at other it is not: halve the
    // span between them down to the second where it changes.
    while (other - same > 1) {
        const long long middle = same + (other - same) / 2;
        if (source.offset_at_instant(middle) == known_offset)
            same = middle;
        else
            other = middle;
    }
    known_to = same;
}
