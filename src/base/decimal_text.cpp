#include "decimal_text.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr long long powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Beyond this many units of the last decimal, a double no longer holds every
// whole number, and the rounding below would not be exact.
constexpr double largest_exact = 9007199254740992.0; // 2^53

// Writes a whole number of at most 16 digits.
char* format_whole(char* out, long long value)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

} // namespace

char* format_decimal(char* out, double value, int decimals)
{
    const long long scale = powers_of_ten[decimals];
    const double scaled = std::fabs(value) * static_cast<double>(scale);
    if (!(scaled < largest_exact)) {
        const int written = std::snprintf(out, longest_decimal, "%.*f", decimals, value);
        return out + (written > 0 && written < static_cast<int>(longest_decimal) ? written : 0);
    }
    const auto units = static_cast<long long>(scaled + 0.5);
    if (value < 0 && units != 0)
        *out++ = '-';
    out = format_whole(out, units / scale);
    if (decimals == 0)
        return out;
    *out++ = '.';
    long long fraction = units % scale;
    for (long long unit = scale / 10; unit > 0; unit /= 10) {
        *out++ = static_cast<char>('0' + fraction / unit);
        fraction %= unit;
    }
    return out;
}
