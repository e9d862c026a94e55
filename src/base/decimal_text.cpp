#include "decimal_text.h"

#include <cmath>
#include <cstdio>

#include "int_text.h"

namespace {

constexpr double powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Beyond this many units of the last decimal, a double no longer holds every
// whole number, and the rounding below would not be exact.
constexpr double largest_exact = 9007199254740992.0; // 2^53

// Writes units of the decimals-th decimal as the whole number and the
// decimals after the point. With the number of decimals known when this is
// compiled, the divisions by its power of ten are multiplications, and the
// whole number is written two digits a step.
template <int decimals>
char* put_units(char* out, unsigned long long units)
{
    constexpr auto scale = static_cast<unsigned long long>(powers_of_ten[decimals]);
    out = format_unsigned(out, units / scale);
    if constexpr (decimals > 0) {
        unsigned long long fraction = units % scale;
        *out = '.';
        for (int i = decimals; i > 0; --i, fraction /= 10)
            out[i] = static_cast<char>('0' + fraction % 10);
        out += decimals + 1;
    }
    return out;
}

} // namespace

// The value is rounded to a whole number of units of its last decimal.
char* format_decimal(char* out, double value, int decimals)
{
    const double scaled = std::fabs(value) * powers_of_ten[decimals];
    if (!(scaled < largest_exact)) {
        const int written = std::snprintf(out, longest_decimal, "%.*f", decimals, value);
        return out + (written > 0 && written < static_cast<int>(longest_decimal) ? written : 0);
    }
    // Below 2^53 the conversion to a signed integer is exact, and cheaper
    // than the one to an unsigned one.
    const auto units = static_cast<unsigned long long>(static_cast<long long>(scaled + 0.5));
    if (value < 0 && units != 0)
        *out++ = '-';
    switch (decimals) {
    case 0:
        return put_units<0>(out, units);
    case 1:
        return put_units<1>(out, units);
    case 2:
        return put_units<2>(out, units);
    case 3:
        return put_units<3>(out, units);
    case 4:
        return put_units<4>(out, units);
    case 5:
        return put_units<5>(out, units);
    default:
        return put_units<6>(out, units);
    }
}
