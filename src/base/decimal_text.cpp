#include "decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Beyond this many units of the last decimal, a double no longer holds every
// whole number, and the rounding below would not be exact.
constexpr double largest_exact = 9007199254740992.0; // 2^53

} // namespace

// The value is rounded to a whole number of units of its last decimal, which
// is written as an integer, with the point then put in before the decimals.
char* format_decimal(char* out, double value, int decimals)
{
    const double scaled = std::fabs(value) * powers_of_ten[decimals];
    if (!(scaled < largest_exact)) {
        const int written = std::snprintf(out, longest_decimal, "%.*f", decimals, value);
        return out + (written > 0 && written < static_cast<int>(longest_decimal) ? written : 0);
    }
    const auto units = static_cast<long long>(scaled + 0.5);
    if (value < 0 && units != 0)
        *out++ = '-';
    // At least one digit before the point: 0.05 is written from "005".
    char digits[8 + 20];
    char* first = digits + 8;
    char* const end = std::to_chars(first, digits + sizeof digits, units).ptr;
    while (end - first <= decimals)
        *--first = '0';
    const auto whole = static_cast<std::size_t>(end - first - decimals);
    std::memcpy(out, first, whole);
    out += whole;
    if (decimals == 0)
        return out;
    *out++ = '.';
    std::memcpy(out, end - decimals, static_cast<std::size_t>(decimals));
    return out + decimals;
}
