// The machine's local time zone: how far its clock stands from UTC, daylight
// saving included.
#pragma once

// The offset from UTC, in seconds east, that the machine's local time zone
// has at the local wall-clock time local_seconds (counted from 1970-01-01
// 00:00 of the local clock, as UTC seconds are counted). A time that the
// clocks skip or pass twice when they change takes one of the offsets around
// it. 0 when the platform cannot tell (a year out of its range).
int local_offset_at_local_time(long long local_seconds);

// The offset from UTC, in seconds east, that the machine's local time zone
// has at the instant utc_seconds (from 1970-01-01 00:00 UTC). 0 when the
// platform cannot tell.
int local_offset_at_instant(long long utc_seconds);
