// Dates of recordings as instants on one time line.
#pragma once

// The instant, in tenths of a second counted from a fixed day, at which a
// recording starts that has the date text "YYYYMMDD" and starts tenths after
// midnight. Returns false when the date is not eight digits with a month of
// 1 to 12 and a day of 1 to 31. A day past the end of a short month counts
// on into the next month.
bool start_instant(const char* date, int tenths, long long& instant);
