// Integers as HRM text: reading them by the atoi rules, and writing them.
#pragma once

#include <cstddef>

// The integer at the start of text, read as the C library's atoi reads it
// (leading white space, an optional sign, decimal digits up to the first
// other character; 0 without digits), except that a value beyond the 32-bit
// range gives the largest or smallest 32-bit value instead of undefined
// behaviour.
int read_int(const char* text);

// read_int_field for any field: white space, signs, long digit runs.
const char* read_any_int_field(const char* field, int& value);

// Reads the decimal digits at the start of text, at most nine of them, into
// value. Returns the position after them, or null when text does not start
// with a digit.
inline const char* read_short_digit_run(const char* text, unsigned& value)
{
    unsigned digit = static_cast<unsigned char>(*text) - unsigned{'0'};
    if (digit > 9)
        return nullptr;
    unsigned magnitude = digit;
    const char* end = text + 1;
    for (int digits = 1; digits < 9 && (digit = static_cast<unsigned char>(*end) - unsigned{'0'}) <= 9; ++digits) {
        magnitude = magnitude * 10 + digit;
        ++end;
    }
    value = magnitude;
    return end;
}

// Reads the integer at the start of a tab-separated field as read_int does,
// and returns the first tab at or after the field's start, or the end of the
// text when there is none.
inline const char* read_int_field(const char* field, int& value)
{
    // Nearly every field of a recording is a short unsigned number that ends
    // at a tab or at the end of the line; it needs no white space, sign or
    // range handling.
    unsigned magnitude = 0;
    const char* end = read_short_digit_run(field, magnitude);
    if (end != nullptr && (*end == '\t' || *end == '\0')) {
        value = static_cast<int>(magnitude);
        return end;
    }
    return read_any_int_field(field, value);
}

// 32-bit two's complement arithmetic without undefined behaviour on overflow.
inline int wrapping_add(int a, int b)
{
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

inline int wrapping_mul(int a, int b)
{
    return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
}

// The most characters that format_int writes: "-2147483648".
constexpr std::size_t longest_int = 11;

// Writes value in decimal at out, without a terminating zero; returns the
// position after its last digit.
char* format_int(char* out, int value);

// The most characters that format_unsigned writes.
constexpr std::size_t longest_unsigned = 20;

// The same for any unsigned value, for counts and the whole parts of
// decimals that writers of long files write for every sample.
char* format_unsigned(char* out, unsigned long long value);

// The most characters that format_row writes for count values.
constexpr std::size_t longest_row_text(int count)
{
    return static_cast<std::size_t>(count) * (longest_int + 1);
}

// Writes count values at out as one line: separated by tabs and ended by a
// line feed. Returns the position after the line feed.
char* format_row(char* out, const int* values, int count);
