// Times as ISO 8601 text, in UTC and with an offset: years of every width,
// times before 1970, the date and the minute kept from one time to the next
// in either direction, and offsets of every form.
#include <gtest/gtest.h>

#include <string>

#include "date_time_text.h"

namespace {

TEST(date_time_text, writes_dates_of_any_year_and_follows_the_days_either_way)
{
    struct time_case {
        const char* what;
        long long seconds;
        const char* expected;
    };
    // One writer in turn for every row: the date it keeps from the row
    // before must never stand for another day.
    const time_case cases[] = {
        {"the start of the count", 0, "1970-01-01T00:00:00"},
        {"the last second of that day", 86399, "1970-01-01T23:59:59"},
        {"the next day", 86400, "1970-01-02T00:00:00"},
        {"back to the day before", 86399, "1970-01-01T23:59:59"},
        {"the second before 1970", -1, "1969-12-31T23:59:59"},
        {"a real ride", 1037794242, "2002-11-20T12:10:42"},
        {"the next second", 1037794243, "2002-11-20T12:10:43"},
        {"the last second of the minute", 1037794259, "2002-11-20T12:10:59"},
        {"the next minute", 1037794260, "2002-11-20T12:11:00"},
        {"back into the minute before", 1037794259, "2002-11-20T12:10:59"},
        {"the same minute an hour later", 1037797859, "2002-11-20T13:10:59"},
        {"the same minute a day later", 1037884259, "2002-11-21T13:10:59"},
        {"the same day, later", 1037836799, "2002-11-20T23:59:59"},
        {"a year below 1000 is padded", -59042995200LL, "0099-01-01T00:00:00"},
        {"year 0", -62167219200LL, "0000-01-01T00:00:00"},
        {"the year before year 0", -62167219201LL, "-0001-12-31T23:59:59"},
        {"a year of five digits", 253402300800LL, "10000-01-01T00:00:00"},
    };
    date_time_text text;
    for (const time_case& c : cases) {
        SCOPED_TRACE(c.what);
        char bytes[longest_date_time];
        EXPECT_EQ(std::string(bytes, text.put(bytes, c.seconds)), c.expected);
    }
}

TEST(zoned_date_time_text, writes_the_local_time_with_its_offset_in_whole_minutes)
{
    struct zoned_case {
        const char* what;
        int offset_seconds;
        const char* expected;
    };
    // 2002-11-20 12:10:42 UTC in each zone, one writer for every row.
    const zoned_case cases[] = {
        {"one hour east", 3600, "2002-11-20T13:10:42+01:00"},
        {"UTC is +00:00, never Z", 0, "2002-11-20T12:10:42+00:00"},
        {"west, with minutes", -(3 * 3600 + 30 * 60), "2002-11-20T08:40:42-03:30"},
        {"west by less than an hour", -30 * 60, "2002-11-20T11:40:42-00:30"},
        {"east, with minutes", 5 * 3600 + 45 * 60, "2002-11-20T17:55:42+05:45"},
        {"across midnight", 14 * 3600, "2002-11-21T02:10:42+14:00"},
        // Local mean time: the seconds of the offset are dropped from the
        // local time as well, so that both still name the same instant.
        {"an offset with seconds east", 19 * 60 + 32, "2002-11-20T12:29:42+00:19"},
        {"an offset with seconds west", -(4 * 60 + 21), "2002-11-20T12:06:42-00:04"},
    };
    zoned_date_time_text text;
    for (const zoned_case& c : cases) {
        SCOPED_TRACE(c.what);
        char bytes[zoned_date_time_text::longest];
        EXPECT_EQ(std::string(bytes, text.put(bytes, 1037794242, c.offset_seconds)), c.expected);
    }
}

} // namespace
