#include "int_text.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Blank, tab, line feed, vertical tab, form feed and carriage return: the
// white space that atoi skips. The last five are consecutive codes.
bool is_atoi_space(char c)
{
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

// Reads an optional sign and decimal digits; returns the position after them.
const char* read_signed_digits(const char* text, int& value)
{
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    // The magnitude stops growing once it is past every 32-bit value, so that
    // a long run of digits can neither overflow nor take more than one pass.
    constexpr std::uint64_t past_range = std::uint64_t{1} << 33;
    std::uint64_t magnitude = 0;
    for (unsigned digit; (digit = static_cast<unsigned char>(*text) - unsigned{'0'}) <= 9; ++text) {
        if (magnitude < past_range)
            magnitude = magnitude * 10 + digit;
    }
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : INT_MAX;
    if (magnitude > limit)
        magnitude = limit;
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    return text;
}

// The two digits of every number from 0 to 99.
struct digit_pairs {
    char text[200];
    constexpr digit_pairs() : text{}
    {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr digit_pairs pairs;

char* write_pair(char* out, unsigned value)
{
    std::memcpy(out, pairs.text + 2 * value, 2);
    return out + 2;
}

} // namespace

int read_int(const char* text)
{
    while (is_atoi_space(*text))
        ++text;
    int value = 0;
    read_signed_digits(text, value);
    return value;
}

const char* read_any_int_field(const char* field, int& value)
{
    // Leading white space may hold the tab itself (two tabs in a row); the
    // next field then starts right after that tab.
    const char* first_tab = nullptr;
    while (is_atoi_space(*field)) {
        if (*field == '\t' && first_tab == nullptr)
            first_tab = field;
        ++field;
    }
    const char* end = read_signed_digits(field, value);
    if (first_tab != nullptr)
        return first_tab;
    while (*end != '\0' && *end != '\t')
        ++end;
    return end;
}

// Sample values are non-negative numbers of up to five digits nearly always;
// they are written straight from the pair table, anything else by
// std::to_chars.
char* format_int(char* out, int value)
{
    const auto small = static_cast<unsigned>(value);
    if (small < 10) {
        *out = static_cast<char>('0' + small);
        return out + 1;
    }
    if (small < 100)
        return write_pair(out, small);
    if (small < 1000) {
        *out = static_cast<char>('0' + small / 100);
        return write_pair(out + 1, small % 100);
    }
    if (small < 10000)
        return write_pair(write_pair(out, small / 100), small % 100);
    if (small < 100000) {
        *out = static_cast<char>('0' + small / 10000);
        return write_pair(write_pair(out + 1, small / 100 % 100), small % 100);
    }
    return std::to_chars(out, out + longest_int, value).ptr;
}

// Digits are written in pairs from the last, as format_int does, once their
// count is known.
char* format_unsigned(char* out, unsigned long long value)
{
    if (value < 100000)
        return format_int(out, static_cast<int>(value));
    std::size_t digits = 6;
    for (unsigned long long power = 1000000; digits < longest_unsigned && value >= power; power *= 10)
        ++digits;
    char* const end = out + digits;
    char* at = end;
    for (; value >= 100; value /= 100) {
        at -= 2;
        write_pair(at, static_cast<unsigned>(value % 100));
    }
    if (value >= 10)
        write_pair(at - 2, static_cast<unsigned>(value));
    else
        at[-1] = static_cast<char>('0' + value);
    return end;
}

char* format_row(char* out, const int* values, int count)
{
    for (int i = 0; i < count; ++i) {
        out = format_int(out, values[i]);
        *out++ = i + 1 < count ? '\t' : '\n';
    }
    return out;
}
