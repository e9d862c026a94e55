/*
 * Builds each message of a run's report on a console by chaining say and say_quoted calls. Report
 * lines open with their own line feed, so each message follows whatever came before without ending
 * it. Errors and warnings start with "! ERROR: " or "! WARNING: ". One message bypasses the
 * console and writes straight to standard error.
 */
#include "run_messages.h"

#include <cstdio>

void say_help(console& said, std::string_view version)
{
    // The help opens with a line feed and ends without one; run follows it with a blank line and
    // the report end.
    said.say("\nPulsemeld v").say(version);
    said.say("\nWritten by the Pulsemeld developers <pulsemeld@users.noreply.example.org>");
    said.say("\n\nUsage: \"Pulsemeld <filespec1> <filespec2> [...] [/i<x>]\"");
    said.say("\n\n/i<x>  interpolate power data (with <x> = number of samples)");
    said.say("\n-o <name>  write the merged data to <name> instead of \"total.hrm\"");
    said.say("\n-o <name>.fit|.tcx|.csv|.svg  write the workout as FIT, TCX, CSV or a picture");
    said.say("\n--units <metric|imperial>  write the merged data in these units");
    said.say("\n--interval <seconds>  write the merged data at this sample interval");
    said.say("\n--utc-offset <+HH:MM|-HH:MM>  the recordings' clock against UTC, for FIT, TCX and CSV");
    said.say("\n--sport <cycling|running|other>  the sport, for FIT, TCX and CSV");
    said.say("\n-h, --help, /?  show this help");
    said.say("\n--version  show the version");
    said.say("\n\nWildcards (i.e. \"*.hrm\") are allowed.");
    said.say("\nOnly HRM-files will be parsed.");
    said.say("\n\nThe data is automatically ordered by date and time.");
    said.say("\n\nMore in the manual: man pulsemeld");
    said.say("\n\nUse this utility at your own risk!");
}

void say_version_line(console& said, std::string_view version)
{
    // Unlike report lines, the version line ends with its line feed instead of beginning with one,
    // so it stands alone as the run's whole output.
    said.say("pulsemeld ").say(version).say("\n");
}

namespace {

// An option and the values it takes, as an error names them.
struct option_values {
    std::string_view option;
    std::string_view needs;
};

// Gives the option and its accepted values for the errors that share one wording. Unknown options
// and bad smoothing are worded before this is reached, and every other kind not listed gets the
// "-o" wording.
option_values values_of(option_error::kind what)
{
    switch (what) {
    case option_error::kind::bad_units:
        return {"--units", "metric or imperial"};
    case option_error::kind::bad_interval:
        return {"--interval", "a whole number of seconds from 1 to 3600 (not 238)"};
    case option_error::kind::bad_utc_offset:
        return {"--utc-offset", "+HH:MM or -HH:MM"};
    case option_error::kind::bad_sport:
        return {"--sport", "cycling, running or other"};
    default:
        return {"-o", "a file name"};
    }
}

} // namespace

void say_option_error(console& said, const option_error& error)
{
    said.say("\n! ERROR: ");
    if (error.what == option_error::kind::unknown_option) {
        // The argument itself is quoted; an error without text quotes an empty string.
        said.say("unknown option ").say_quoted(error.text.value_or("")).say(" (pulsemeld --help lists the options)");
    } else if (error.what == option_error::kind::bad_smoothing) {
        said.say_quoted(error.text.value_or("")).say(" needs a whole number of samples, as in /i4");
    } else {
        const option_values values = values_of(error.what);
        said.say(values.option).say(" needs ").say(values.needs);
        // The rejected value is named only when the error carries one; otherwise the message ends
        // at what the option needs.
        if (error.text)
            said.say(", not ").say_quoted(*error.text);
    }
    said.say("\n");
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

void say_not_hrm_file(console& said, std::string_view path)
{
    said.say("\n! ERROR: ").say_quoted(path).say(" is not an HRM file (its name has no .hrm)");
}

void say_not_every_input_read(console& said, std::string_view path)
{
    // Each outcome error names the output path and says it is left unwritten, so the user knows an
    // existing file there is unchanged.
    said.say("\n! ERROR: not every input could be read, ").say_quoted(path).say(" is not written");
}

void say_nothing_to_join(console& said, std::string_view path)
{
    said.say("\n! ERROR: no recording to join, ").say_quoted(path).say(" is not written");
}

void say_not_an_earlier_join(console& said, std::string_view path)
{
    said.say("\n! ERROR: ").say_quoted(path).say(" is not an earlier join of these recordings, it is not replaced");
    // The advice goes on the same line, since each line only begins with a line feed.
    said.say(" (rename it to join it, or name another output with -o)");
}

void say_writing_joined(console& said, std::string_view path)
{
    said.say("\nWriting merged data to ").say_quoted(path);
}

void say_couldnt_write_file(console& said, std::string_view path, std::string_view reason)
{
    said.say("\n! ERROR: Couldn't write file ").say_quoted(path).say(": ").say(reason);
}

void say_blank_line(console& said)
{
    said.say("\n");
}

void say_block(console& said, const console& block)
{
    // An empty block adds nothing, not even its separating blank line, so a step that said nothing
    // leaves no gap in the report.
    if (block.text().empty())
        return;
    say_blank_line(said);
    said.repeat(block);
}

void say_report_end(console& said)
{
    // This prints the same as say_blank_line, but here it closes the last line, which began with
    // its own line feed.
    said.say("\n");
}

void say_press_enter_to_close(console& said)
{
    said.say("\nPress Enter to close this window.");
}

void say_out_of_memory(console& said)
{
    said.say("\n! ERROR: out of memory\n");
    // The console is flushed here because end_for_want_of_memory follows this with std::_Exit,
    // which ends the program without flushing streams.
    said.flush();
}

void say_console_not_written()
{
    // Writes to stderr directly, since writing to the console is what failed.
    std::fputs("pulsemeld: couldn't write to standard output\n", stderr);
}
