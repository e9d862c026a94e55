/*
 * Turns any bytes into text fit for XML, and formats clock times, dates, durations and numbers for
 * the picture. append_xml_text and shown_characters walk text by the same rule: one valid UTF-8
 * sequence, or else one byte. So the character count matches what is written, with each bad byte
 * or disallowed sequence one replacement character and each entity one character.
 */
#include "svg_text.h"

#include <cstdio>

#include "civil_time.h"
#include "decimal_text.h"

namespace {

constexpr char replacement_character[] = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of text, or 0 when it
// does not start with one: overlong forms, surrogates and code points past
// U+10FFFF are not valid.
std::size_t utf8_sequence_length(std::string_view text)
{
    // The text must not be empty, because byte 0 is read first; both callers loop only while text
    // remains.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned first = byte(0);
    if (first < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    // 0xC0 and 0xC1 would start overlong two-byte forms, so two-byte leads start at 0xC2.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        // After 0xE0 the second byte must be at least 0xA0, which rules out overlong forms. After
        // 0xED it must be at most 0x9F, which rules out the surrogates D800 to DFFF.
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        // After 0xF0 the second byte must be at least 0x90, which rules out overlong forms. After
        // 0xF4 it must be at most 0x8F, which keeps code points at or below U+10FFFF.
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    }
    // Lead bytes from 0x80 to 0xC1 and from 0xF5 up leave length 0. The size check comes before
    // byte 1 is read, so a sequence cut off at the end of the text counts as invalid.
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

// XML allows tab, line feed and carriage return among the control
// characters, but an attribute value turns them into spaces and the picture
// shows single lines, so none is kept. U+FFFE and U+FFFF are no characters
// in XML.
bool is_allowed_sequence(std::string_view sequence)
{
    if (sequence.size() == 1)
        return static_cast<unsigned char>(sequence[0]) >= 0x20 && sequence[0] != 0x7F;
    return sequence != "\xEF\xBF\xBE" && sequence != "\xEF\xBF\xBF";
}

const char* entity_of(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return nullptr;
    }
}

std::string two_digits(long long value)
{
    // Only the last two digits are written: 5 gives "05" and 123 gives "23".
    return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

} // namespace

void append_xml_text(std::string& out, std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = utf8_sequence_length(text);
        // An invalid byte is taken alone, so the walk always moves on by at least one byte and
        // picks up again at the next.
        const std::string_view sequence = text.substr(0, length == 0 ? 1 : length);
        if (length == 0 || !is_allowed_sequence(sequence))
            out += replacement_character;
        else if (const char* entity = entity_of(sequence[0]))
            out += entity;
        else
            out += sequence;
        text.remove_prefix(sequence.size());
    }
}

std::size_t shown_characters(std::string_view text)
{
    std::size_t count = 0;
    while (!text.empty()) {
        const std::size_t length = utf8_sequence_length(text);
        text.remove_prefix(length == 0 ? 1 : length);
        ++count;
    }
    return count;
}

std::string clock_text(long long clock_seconds)
{
    const civil_time time = civil_from_seconds(clock_seconds);
    return two_digits(time.hour) + ":" + two_digits(time.minute) + ":" + two_digits(time.second);
}

std::string date_text(long long clock_seconds)
{
    const civil_time time = civil_from_seconds(clock_seconds);
    char year[24];
    // %04lld pads a year below 1000 to four digits: 987 gives "0987".
    std::snprintf(year, sizeof year, "%04lld", time.year);
    return std::string(year) + "-" + two_digits(time.month) + "-" + two_digits(time.day);
}

std::string duration_text(long long seconds)
{
    constexpr long long day = 24 * 60 * 60;
    std::string text;
    // For example, 90061 seconds give "1 day 1:01:01". Hours are not padded, so 3600 gives
    // "1:00:00".
    if (seconds >= day) {
        text = std::to_string(seconds / day) + (seconds / day == 1 ? " day " : " days ");
        seconds %= day;
    }
    return text + std::to_string(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" + two_digits(seconds % 60);
}

std::string decimal_text(double value, int decimals)
{
    char digits[longest_decimal];
    // format_decimal returns the end of what it wrote, and that end bounds the string.
    return std::string(digits, format_decimal(digits, value, decimals));
}

std::string recorded_date_text(std::string_view date)
{
    // Only eight digits, such as 20021120, are split into 2002-11-20. Any other text comes back as
    // it was given.
    if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string_view::npos)
        return std::string(date);
    return std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" + std::string(date.substr(6, 2));
}
