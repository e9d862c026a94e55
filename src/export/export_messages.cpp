/*
 * Writes the export's error and warning lines to the console. Each starts on a new line with "!
 * ERROR:" or "! WARNING:" and puts file names in quotes through say_quoted. The refusals name the
 * output that is not written, and the first two also name the part at fault.
 */
#include "export_messages.h"

void say_samples_without_time(console& said, std::string_view part, std::string_view output)
{
    said.say("\n! ERROR: ").say_quoted(part).say(" has samples without a time, ");
    said.say_quoted(output).say(" is not written");
}

void say_pause_over_a_day(console& said, std::string_view part, std::string_view output)
{
    said.say("\n! ERROR: ").say_quoted(part).say(" starts more than 24 hours after the part before it, ");
    said.say_quoted(output).say(" holds one workout and is not written");
}

void say_no_samples(console& said, std::string_view output)
{
    said.say("\n! ERROR: the merged data has no samples, ").say_quoted(output).say(" is not written");
}

void say_only_heart_rate(console& said)
{
    said.say("\n! WARNING: the merged data's SMode does not describe its columns, only heart rate is written");
}

// The count comes from the caller and is printed as it is given.
void say_values_left_out(console& said, long long count, std::string_view format)
{
    said.say("\n! WARNING: ").say_int(count).say(" values cannot be held in ").say(format);
    said.say(" and are left out");
}
