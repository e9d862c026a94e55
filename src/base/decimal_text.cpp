#include "decimal_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Beyond this many units of the last decimal, a double no longer holds every
// whole number, and the rounding below would not be exact.
constexpr double largest_exact = 9007199254740992.0; // 2^53

} // namespace

// The value is rounded to a whole number of units of its last decimal,
// whose digits are counted and then written at out from the last one back,
// with the point put in before the decimals. Written in place, they are
// never read back: a copy of digits just stored a byte at a time waits for
// those stores to finish.
char* format_decimal(char* out, double value, int decimals)
{
    const double scaled = std::fabs(value) * powers_of_ten[decimals];
    if (!(scaled < largest_exact)) {
        const int written = std::snprintf(out, longest_decimal, "%.*f", decimals, value);
        return out + (written > 0 && written < static_cast<int>(longest_decimal) ? written : 0);
    }
    auto units = static_cast<unsigned long long>(scaled + 0.5);
    if (value < 0 && units != 0)
        *out++ = '-';
    // At least one digit before the point: 0.05 is written as "0.05".
    int digits = 1;
    for (unsigned long long power = 10; units >= power && digits < 16; power *= 10)
        ++digits;
    digits = std::max(digits, decimals + 1);
    char* const end = out + digits + (decimals > 0 ? 1 : 0);
    char* at = end;
    for (int i = 0; i < decimals; ++i, units /= 10)
        *--at = static_cast<char>('0' + units % 10);
    if (decimals > 0)
        *--at = '.';
    while (at != out) {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    return end;
}
