#include "date_time_text.h"

#include <charconv>
#include <cstring>

#include "civil_time.h"

namespace {

constexpr long long seconds_a_day = 24LL * 60 * 60;
// The date of a year of up to five digits, with its "T", the hour and the
// minute, and then some: the text is copied this long, and the seconds
// written over what follows.
constexpr std::size_t short_text = 24;

char* put_two_digits(char* out, long long value)
{
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

// Years below 1000 are padded to four digits, as ISO 8601 and XML Schema
// write them; years before year 0 take a minus sign in front of that.
char* put_year(char* out, long long year)
{
    if (year < 0)
        *out++ = '-';
    const unsigned long long magnitude =
        year < 0 ? 0ULL - static_cast<unsigned long long>(year) : static_cast<unsigned long long>(year);
    for (unsigned long long power = 1000; power > 1 && magnitude < power; power /= 10)
        *out++ = '0';
    return std::to_chars(out, out + 20, magnitude).ptr;
}

} // namespace

char* date_time_text::put(char* out, long long seconds)
{
    if (!minute_known || seconds < minute_start || seconds - minute_start >= 60)
        learn_minute_of(seconds);
    // A copy of a fixed size costs no call; the bytes past the minute are
    // written over by the seconds or left past the end.
    if (text_size <= short_text)
        std::memcpy(out, text, short_text);
    else
        std::memcpy(out, text, text_size);
    return put_two_digits(out + text_size, seconds - minute_start);
}

void date_time_text::learn_minute_of(long long seconds)
{
    if (!day_known || seconds < day_start || seconds - day_start >= seconds_a_day)
        learn_day_of(seconds);
    const long long second_of_day = seconds - day_start;
    minute_start = seconds - second_of_day % 60;
    minute_known = true;
    char* out = text + date_size;
    out = put_two_digits(out, second_of_day / 3600);
    *out++ = ':';
    out = put_two_digits(out, second_of_day / 60 % 60);
    *out++ = ':';
    text_size = static_cast<std::size_t>(out - text);
}

void date_time_text::learn_day_of(long long seconds)
{
    const civil_time day = civil_from_seconds(seconds);
    day_start = seconds - (day.hour * 3600LL + day.minute * 60LL + day.second);
    day_known = true;
    char* out = put_year(text, day.year);
    *out++ = '-';
    out = put_two_digits(out, day.month);
    *out++ = '-';
    out = put_two_digits(out, day.day);
    *out++ = 'T';
    date_size = static_cast<std::size_t>(out - text);
}

char* zoned_date_time_text::put(char* out, long long utc_seconds, int offset_seconds)
{
    const int minutes = offset_seconds / 60;
    out = clock.put(out, utc_seconds + minutes * 60LL);
    if (minutes != offset_minutes)
        learn_offset(minutes);
    std::memcpy(out, offset_text, sizeof offset_text);
    return out + sizeof offset_text;
}

void zoned_date_time_text::learn_offset(int minutes)
{
    const int magnitude = minutes < 0 ? -minutes : minutes;
    offset_text[0] = minutes < 0 ? '-' : '+';
    put_two_digits(offset_text + 1, magnitude / 60 % 100);
    put_two_digits(offset_text + 4, magnitude % 60);
    offset_minutes = minutes;
}
