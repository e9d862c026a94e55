// Times as text and tenths: the start time, the length and the lap times.
#include "time_text.h"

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

int time_str2int(const char* text)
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

char* time_int2str(int tenths)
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
