// Where a workout's clock stands against UTC: the machine's local time zone,
// daylight saving included, or a fixed offset.
#pragma once

class time_zone {
public:
    // The zone the machine is set to.
    static time_zone machine_local() { return time_zone(false, 0); }
    // A zone that stands minutes_east minutes east of UTC all year; 0 reads
    // a monitor's clock as UTC.
    static time_zone fixed_offset(int minutes_east) { return time_zone(true, minutes_east * 60); }

    // The offset from UTC, in seconds east, at the wall-clock time
    // local_seconds (counted from 1970-01-01 00:00 of the local clock).
    int offset_at_local_time(long long local_seconds) const;
    // The offset from UTC, in seconds east, at the instant utc_seconds.
    int offset_at_instant(long long utc_seconds) const;

    bool is_fixed() const { return fixed; }

private:
    time_zone(bool is_fixed_offset, int offset_seconds) : fixed(is_fixed_offset), fixed_seconds(offset_seconds) { }

    bool fixed;
    int fixed_seconds;
};

// The offset of a zone at instants that come mostly in order, as the parts
// of a workout and a writer walking its samples meet them. The machine's
// zone is asked once for a day of instants, and where its offset changes
// within that day, once for each step of a search for the second it changes
// at.
class zone_offset_cache {
public:
    explicit zone_offset_cache(const time_zone& zone);

    // The offset from UTC, in seconds east, at the wall-clock time
    // local_seconds, as the zone gives it; the parts of a workout come in
    // order, and most find their offset known.
    int offset_at_local_time(long long local_seconds);
    // The offset from UTC, in seconds east, at the instant utc_seconds.
    int offset_at(long long utc_seconds)
    {
        if (utc_seconds < known_from || utc_seconds > known_to)
            learn_span_from(utc_seconds);
        return known_offset;
    }

private:
    void learn_span_from(long long utc_seconds);

    time_zone source;
    // The offset holds from known_from to known_to, both included.
    long long known_from = 0;
    long long known_to = -1;
    int known_offset = 0;
};
