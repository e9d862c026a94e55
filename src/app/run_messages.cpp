#include "run_messages.h"

#include <cstdio>

void say_help(console& said, std::string_view version)
{
    said.say("\nPulsemeld v").say(version);
    said.say("\nWritten by the Pulsemeld developers <pulsemeld@users.noreply.example.org>");
    said.say("\n\nUsage: \"Pulsemeld <filespec1> <filespec2> [...] [/i<x>]\"");
    said.say("\n\n/i<x>  interpolate power data (with <x> = number of samples)");
    said.say("\n-o <name>  write the merged data to <name> instead of \"total.hrm\"");
    said.say("\n--version  show the version");
    said.say("\n\nWildcards (i.e. \"*.hrm\") are allowed.");
    said.say("\nOnly HRM-files will be parsed.");
    said.say("\n\nThe data is automatically ordered by date and time.");
    said.say("\n\nUse this utility at your own risk!");
}

void say_version_line(console& said, std::string_view version)
{
    said.say("pulsemeld ").say(version).say("\n");
}

void say_output_name_missing(console& said)
{
    said.say("\n! ERROR: -o needs a file name\n");
}

void say_no_file_matches(console& said, std::string_view argument)
{
    said.say("\n! ERROR: no HRM file matches ").say_quoted(argument);
}

void say_same_file_read_once(console& said, std::string_view path, std::string_view first_path)
{
    said.say("\n! WARNING: ").say_quoted(path).say(" is the same file as ").say_quoted(first_path);
    said.say(", it is not read again");
}

void say_holds_no_recording(console& said, std::string_view path)
{
    said.say("\n! WARNING: ").say_quoted(path).say(" holds no recording, it is left out");
}

void say_writing_joined(console& said, std::string_view path)
{
    said.say("\nWriting merged data to ").say_quoted(path);
}

void say_couldnt_write_file(console& said, std::string_view path)
{
    said.say("\n! ERROR: Couldn't write file ").say_quoted(path);
}

void say_nothing_to_join(console& said, std::string_view path)
{
    said.say("\n! ERROR: no recording to join, ").say_quoted(path).say(" is not written");
}

void say_blank_line(console& said)
{
    said.say("\n");
}

void say_block(console& said, const console& block)
{
    if (block.text().empty())
        return;
    say_blank_line(said);
    said.repeat(block);
}

void say_report_end(console& said)
{
    said.say("\n");
}

void say_press_enter_to_close(console& said)
{
    said.say("\nPress Enter to close this window.");
}

void say_out_of_memory(console& said)
{
    said.say("\n! ERROR: out of memory\n");
    said.flush();
}

void say_console_not_written()
{
    std::fputs("pulsemeld: couldn't write to standard output\n", stderr);
}
