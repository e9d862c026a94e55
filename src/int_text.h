// Reading integers from HRM text.
#pragma once

// The integer at the start of text, read as the C library's atoi reads it
// (leading white space, an optional sign, decimal digits up to the first
// other character; 0 without digits), except that a value beyond the 32-bit
// range gives the largest or smallest 32-bit value instead of undefined
// behaviour.
int read_int(const char* text);

// Reads the integer at the start of a tab-separated field as read_int does,
// and returns the first tab at or after the field's start, or the end of the
// text when there is none.
const char* read_int_field(const char* field, int& value);

// 32-bit two's complement arithmetic without undefined behaviour on overflow.
inline int wrapping_add(int a, int b)
{
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

inline int wrapping_mul(int a, int b)
{
    return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
}
