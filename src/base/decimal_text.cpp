#include "decimal_text.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Beyond this many units of the last decimal, a double no longer holds every
// whole number, and the rounding below would not be exact.
constexpr double largest_exact = 9007199254740992.0; // 2^53

} // namespace

// The value is rounded to a whole number of units of its last decimal,
// whose digits are written from the last one back, with the point put in
// before the decimals; a row of numbers costs no call to copy them.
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
    int whole_digits = 1;
    const auto whole = units / static_cast<unsigned long long>(powers_of_ten[decimals]);
    for (unsigned long long power = 10; whole >= power; power *= 10)
        ++whole_digits;
    char* const end = out + whole_digits + (decimals > 0 ? decimals + 1 : 0);
    char* at = end;
    for (int i = 0; i < decimals; ++i, units /= 10)
        *--at = static_cast<char>('0' + units % 10);
    if (decimals > 0)
        *--at = '.';
    do {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (at != out);
    return end;
}
