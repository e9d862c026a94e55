// Real numbers as decimal text with a fixed number of decimals, as the
// formats that the joined workout is written in want them.
#pragma once

#include <cstddef>

// The most characters that format_decimal writes.
constexpr std::size_t longest_decimal = 32;

// Writes value at out with decimals digits after the point (none and no
// point for 0 decimals, at most 6), rounded to the nearest, halves away from
// zero; without a terminating zero. Returns the position after the last
// digit. A value too large to round exactly is written as the C library
// writes it.
char* format_decimal(char* out, double value, int decimals);
