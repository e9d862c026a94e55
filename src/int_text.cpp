#include "int_text.h"

#include <climits>
#include <cstdint>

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
