// Text as the picture of a workout holds it: escaped for XML, always valid
// UTF-8, and the dates, clock times, lengths and numbers it shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends text to out so that it stands as itself in XML character data and
// in attribute values between double quotes: & < > " ' as entities, and
// every byte that is not part of valid UTF-8, every control character and
// every character that XML does not allow as U+FFFD, so that a file name in
// another encoding cannot make the document unreadable.
void append_xml_text(std::string& out, std::string_view text);

// The number of characters that append_xml_text shows for text, which is
// what its width on the picture depends on.
std::size_t shown_characters(std::string_view text);

// Seconds on a clock counted from 1970-01-01 00:00 as "13:10:42", and its
// date as "2002-11-20".
std::string clock_text(long long clock_seconds);
std::string date_text(long long clock_seconds);

// A length of time: "0:12:30" below a day, "142 days 3:20:00" from a day on.
std::string duration_text(long long seconds);

// A number with decimals digits after the point, rounded to nearest.
std::string decimal_text(double value, int decimals);

// A date as read from a recording: "20021120" as "2002-11-20"; any other
// text as it is.
std::string recorded_date_text(std::string_view date);
