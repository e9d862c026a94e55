// The machine's local zone, as the platform tells it: the offset at a local
// wall-clock time and at an instant, in winter, in summer and on both sides
// of the changes.
#include <gtest/gtest.h>

#include "local_time.h"
#include "zone_environment.h"

namespace {

struct offset_case {
    const char* what;
    long long seconds;
    int offset;
};

TEST(local_time, offset_at_local_wall_clock_time)
{
    SKIP_UNLESS_IN_TEST_TIME_ZONE();
    const offset_case cases[] = {
        {"winter, 10:00", day_2024_01_16 + 10 * hour, 3600},
        {"summer, 10:00", day_2024_07_16 + 10 * hour, 7200},
        {"the last second of summer time that is passed once", day_2024_10_27 + 2 * hour - 1, 7200},
        {"03:00 on the day the clocks go back", day_2024_10_27 + 3 * hour, 3600},
        {"03:00 on the day the clocks go forward", day_2024_03_31 + 3 * hour, 7200},
    };
    for (const offset_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(local_offset_at_local_time(c.seconds), c.offset);
    }
}

TEST(local_time, offset_at_instant)
{
    SKIP_UNLESS_IN_TEST_TIME_ZONE();
    const offset_case cases[] = {
        {"winter", day_2024_01_16 + 9 * hour, 3600},
        {"summer", day_2024_07_16 + 8 * hour, 7200},
        {"the second before the clocks go forward (01:00 UTC)", day_2024_03_31 + hour - 1, 3600},
        {"the second they go forward", day_2024_03_31 + hour, 7200},
        {"the second before they go back (01:00 UTC)", day_2024_10_27 + hour - 1, 7200},
        {"the second they go back", day_2024_10_27 + hour, 3600},
    };
    for (const offset_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(local_offset_at_instant(c.seconds), c.offset);
    }
}

} // namespace
