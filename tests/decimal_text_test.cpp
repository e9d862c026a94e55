// Real numbers as decimal text with a fixed number of decimals.
#include <gtest/gtest.h>

#include <string>

#include "decimal_text.h"

namespace {

std::string decimal(double value, int decimals)
{
    char text[longest_decimal];
    return std::string(text, format_decimal(text, value, decimals));
}

TEST(decimal_text, rounds_to_the_nearest_with_halves_away_from_zero)
{
    struct decimal_case {
        double value;
        int decimals;
        const char* expected;
    };
    const decimal_case cases[] = {
        {0, 0, "0"}, {0, 3, "0.000"}, {25.3, 2, "25.30"}, // a trailing zero is kept
        {0.05, 2, "0.05"},                                // a leading zero before the point
        {0.05, 3, "0.050"}, {0.5, 0, "1"},                // a half goes away from zero
        {-0.5, 0, "-1"}, {2.25, 1, "2.3"},                // 2.25 is exact in binary
        {-0.004, 2, "0.00"},                              // no negative zero
        {-3.14159, 3, "-3.142"}, {123456.789, 1, "123456.8"}, {9.9996, 3, "10.000"},
        {-99.96, 1, "-100.0"},                     // rounding up adds a digit before the point
        {9007199254740.5, 3, "9007199254740.500"}, // just below 2^53 units
        {1e20, 1, "100000000000000000000.0"},      // beyond: as the C library writes it
    };
    for (const decimal_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        EXPECT_EQ(decimal(c.value, c.decimals), c.expected);
    }
}

} // namespace
