// The record itself: construction, the lap table and the two conversions
// of the time unit.
#include "fileinfo.h"

#include <algorithm>
#include <cassert>

#include "int_text.h"

namespace {

// A minute or second of a time: two digits from 0 to 9, and any other value,
// a negative one too, as it is.
char* format_two_digits(char* out, int value)
{
    if (value >= 0 && value < 10)
        *out++ = '0';
    return format_int(out, value);
}

const char* after_separator(const char* text, char separator)
{
    while (*text != '\0' && *text != separator)
        ++text;
    return *text == separator ? text + 1 : text;
}

} // namespace

lap& lap_table::operator[](int index)
{
    assert(index >= 0 && index < max_laps);
    const auto position = static_cast<std::size_t>(index);
    if (position >= capacity)
        grow(position + 1);
    return laps[position];
}

const lap& lap_table::operator[](int index) const
{
    static const lap never_written{};
    const auto position = static_cast<std::size_t>(index);
    return position < capacity ? laps[position] : never_written;
}

void lap_table::grow(std::size_t needed)
{
    // A run may hold thousands of records with a few laps each, so the table
    // grows from the laps a record has.
    const std::size_t larger = std::max(needed, std::min<std::size_t>(2 * capacity, max_laps));
    std::unique_ptr<lap[]> grown(new lap[larger]());
    std::copy(laps.get(), laps.get() + capacity, grown.get());
    laps = std::move(grown);
    capacity = larger;
}

int fileinfo::time_str2int(const char* text)
{
    const int hours = read_int(text);
    const char* position = after_separator(text, ':');
    const int minutes = read_int(position);
    position = after_separator(position, ':');
    const int seconds = read_int(position);
    position = after_separator(position, '.');
    // The fraction counts tenths whatever its number of digits.
    const int fraction = read_int(position);
    int tenths = wrapping_mul(hours, 36000);
    tenths = wrapping_add(tenths, wrapping_mul(minutes, 600));
    tenths = wrapping_add(tenths, wrapping_mul(seconds, 10));
    return wrapping_add(tenths, fraction);
}

char* fileinfo::time_int2str(int tenths)
{
    static char t_str[256];
    char* out = format_int(t_str, tenths / 36000);
    *out++ = ':';
    out = format_two_digits(out, (tenths % 36000) / 600);
    *out++ = ':';
    out = format_two_digits(out, (tenths % 600) / 10);
    *out++ = '.';
    out = format_int(out, tenths % 10);
    *out = '\0';
    return t_str;
}
