/*
 * Builds the console messages of HRM reading by chaining say calls, quoting paths with say_quoted.
 * Each message starts on a new line, except the date and start time, which continue the "Reading
 * file" line.
 */
#include "hrm_messages.h"

void say_reading_file(console& said, std::string_view path)
{
    said.say("\nReading file ").say_quoted(path);
}

void say_date_read(console& said, std::string_view date)
{
    said.say(" - ").say(date);
}

void say_start_time_read(console& said, std::string_view start_time)
{
    said.say(", ").say(start_time);
}

void say_couldnt_open_file(console& said, std::string_view path, std::string_view reason)
{
    said.say("\n! ERROR: Couldn't open file ").say_quoted(path).say(": ").say(reason);
}

void say_couldnt_read_file(console& said, std::string_view path)
{
    said.say("\n! ERROR: Couldn't read file ").say_quoted(path);
}

void say_length_without_samples(console& said, std::string_view path, std::string_view length)
{
    said.say("\n! WARNING: ").say_quoted(path).say(" has a Length of ").say(length).say(" but no samples");
}

// Unlike the others, this message also ends with its own line break.
void say_invalid_column_count(console& said)
{
    said.say("\nERROR: invalid hrd_cols value\n");
}
