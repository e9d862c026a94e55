// Integers as HRM text: reading by the atoi rules, with saturation instead
// of overflow, alone and as one tab-separated field of a row; and writing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "int_text.h"

namespace {

struct int_case {
    const char* text;
    int expected;
};

const int_case atoi_cases[] = {
    {"42", 42},
    {"0", 0},
    {"0000000000000000000000000042", 42}, // leading zeros never saturate
    // Each of the six white-space characters atoi skips, and all of them.
    {" 42", 42},
    {"\t42", 42},
    {"\n42", 42},
    {"\v42", 42},
    {"\f42", 42},
    {"\r42", 42},
    {" \t\n\v\f\r 7", 7},
    {"_42", 0}, // any other character ends the reading at once
    {"\b42", 0},
    {"+5", 5},
    {"-5", -5},
    {"-0", 0},
    {"--5", 0}, // one sign only
    {"+-5", 0},
    {"- 5", 0},    // no white space after the sign
    {"12abc", 12}, // digits up to the first other character
    {"3.9", 3},
    {"7\t8", 7},
    {"-12:30", -12},
    {"", 0},
    {"abc", 0},
    {"-", 0},
    {"+", 0},
    {" \t", 0},
    // The edges of the 32-bit range, and beyond it on both sides.
    {"2147483647", INT_MAX},
    {"2147483648", INT_MAX},
    {"-2147483647", -INT_MAX},
    {"-2147483648", INT_MIN},
    {"-2147483649", INT_MIN},
    {"4294967296", INT_MAX},           // 2^32: no wrap to 0
    {"4294967297", INT_MAX},           // 2^32 + 1: no wrap to 1
    {"-4294967295", INT_MIN},          // no wrap to 1
    {"18446744073709551616", INT_MAX}, // 2^64: no wrap of a 64-bit sum
    {"99999999999999999999999999999999999999999999", INT_MAX},
    {"-99999999999999999999999999999999999999999999", INT_MIN},
    {"  +00000000002147483647xyz", INT_MAX},
};

TEST(read_int_test, follows_atoi_rules_and_saturates)
{
    for (const int_case& c : atoi_cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(c.expected, read_int(c.text));
    }
}

// Reading a field gives the value read_int gives, and stops at the first tab
// from the field's start, or at the end of the text.
TEST(read_int_test, field_reading_agrees_with_read_int)
{
    std::vector<int_case> cases(std::begin(atoi_cases), std::end(atoi_cases));
    const int_case field_cases[] = {
        {"5\t6", 5},
        {"\t3\t4", 3}, // two tabs in a row: the stop is the first of them
        {" \t5\t6", 5},
        {"5 x\t6", 5},
        {"123456789\t1", 123456789}, // the longest run of the short path
        {"7x\t1", 7},
        {"0", 0},
        {"123456789", 123456789},
        {"123456789\t1", 123456789},
        {"1234567890\t1", 1234567890}, // ten digits and more
        {"2147483648\t1", INT_MAX},
        {"4294967296\t1", INT_MAX},
        {"9999999999\t1", INT_MAX},
        {"00000000000000000007\t1", 7},
        {"-7\t1", -7},
        {"\t", 0},
    };
    cases.insert(cases.end(), std::begin(field_cases), std::end(field_cases));
    for (const int_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        int value = -1;
        const char* stop = read_int_field(c.text, value);
        EXPECT_EQ(c.expected, value);
        const char* tab = std::strchr(c.text, '\t');
        EXPECT_EQ(tab != nullptr ? tab : c.text + std::strlen(c.text), stop);
    }
}

// Every digit count of the pair-table paths, their edges, and the values
// that go past them.
TEST(format_int_test, writes_the_decimal_text_of_every_kind_of_value)
{
    const int values[] = {0, 1, 9, 10, 42, 99, 100, 305, 999, 1000, 1007, 9999, 10000, 10203, 65535, 99999, 100000,
        123456789, INT_MAX, -1, -10, -9999, INT_MIN};
    for (const int value : values) {
        SCOPED_TRACE(value);
        char text[longest_int];
        char* end = format_int(text, value);
        EXPECT_EQ(std::to_string(value), std::string(text, end));
    }
}

// Every digit count, at both of its edges, up to the largest value.
TEST(format_int_test, writes_unsigned_values_of_every_length)
{
    std::vector<unsigned long long> values = {0, ULLONG_MAX};
    for (unsigned long long power = 10; power <= 10000000000000000000ULL; power *= 10) {
        values.push_back(power - 1);
        values.push_back(power);
        values.push_back(power + power / 2 + 3);
        if (power > ULLONG_MAX / 10)
            break;
    }
    for (const unsigned long long value : values) {
        SCOPED_TRACE(value);
        char text[longest_unsigned];
        EXPECT_EQ(std::to_string(value), std::string(text, format_unsigned(text, value)));
    }
}

TEST(format_int_test, rows_are_tab_separated_and_end_with_a_line_feed)
{
    const int values[] = {7, -3, 10000, INT_MIN, 0, 65};
    char text[longest_row_text(6)];
    EXPECT_EQ("7\t-3\t10000\t-2147483648\t0\t65\n", std::string(text, format_row(text, values, 6)));
    EXPECT_EQ("7\n", std::string(text, format_row(text, values, 1)));
}

} // namespace
