/*
 * Formats every message of a run and passes it to say, which writes to the stream or appends to
 * the kept text. The constructor alone therefore decides where all messages go. Most messages
 * begin with "\n" and end without one, so each starts on a fresh line and the next message ends
 * it. A console in memory can later be replayed into the real one with repeat.
 */
#include "console.h"

#include <charconv>

namespace {

// "-9223372036854775808"
constexpr std::size_t longest_long_long = 20;

} // namespace

console& console::say(std::string_view text)
{
    // A short write is not checked here; flush reports it through the stream's error indicator.
    if (stream != nullptr)
        std::fwrite(text.data(), 1, text.size(), stream);
    else
        kept.append(text);
    return *this;
}

console& console::say_int(long long value)
{
    // Twenty characters hold the longest value, the minimum with its minus sign, so to_chars
    // always succeeds and end.ptr marks the last digit written.
    char digits[longest_long_long];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return say(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

console& console::say_quoted(std::string_view name)
{
    return say("\"").say(name).say("\"");
}

// On a console with a stream, this writes what the other kept straight to that stream, so kept
// lines reach the output when it is their turn.
void console::repeat(const console& other)
{
    say(other.kept);
}

void console::clear()
{
    kept.clear();
}

bool console::flush()
{
    if (stream == nullptr)
        return true;
    // ferror also catches failures from earlier fwrite calls that fflush alone would not report.
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

void console::help(const char* version)
{
    say("\nPulsemeld v");
    say(version);
    say("\nWritten by the Pulsemeld developers <pulsemeld@users.noreply.example.org>");
    say("\n\nUsage: \"Pulsemeld <filespec1> <filespec2> [...] [/i<x>]\"");
    say("\n\n/i<x>  interpolate power data (with <x> = number of samples)");
    say("\n-o <name>  write the merged data to <name> instead of \"total.hrm\"");
    say("\n--version  show the version");
    say("\n\nWildcards (i.e. \"*.hrm\") are allowed.");
    say("\nOnly HRM-files will be parsed.");
    say("\n\nThe data is automatically ordered by date and time.");
    say("\n\nUse this utility at your own risk!");
}

void console::version_line(const char* version)
{
    say("pulsemeld ");
    say(version);
    say("\n");
}

void console::output_name_missing()
{
    say("\n! ERROR: -o needs a file name\n");
}

void console::line_end()
{
    say("\n");
}

void console::no_file_matches(const char* argument)
{
    say("\n! ERROR: no HRM file matches ");
    say_quoted(argument);
}

void console::same_file_read_once(const char* path, const char* first_path)
{
    say("\n! WARNING: ");
    say_quoted(path);
    say(" is the same file as ");
    say_quoted(first_path);
    say(", it is not read again");
}

void console::reading_file(const char* name)
{
    say("\nReading file ");
    say_quoted(name);
}

void console::date_read(const char* date)
{
    say(" - ");
    say(date);
}

void console::start_time_read(const char* start_time)
{
    say(", ");
    say(start_time);
}

void console::couldnt_open_file(const char* name)
{
    say("\n! ERROR: Couldn't open file ");
    say_quoted(name);
}

void console::couldnt_read_file(const char* name)
{
    say("\n! ERROR: Couldn't read file ");
    say_quoted(name);
}

void console::holds_no_recording(const char* name)
{
    say("\n! WARNING: ");
    say_quoted(name);
    say(" holds no recording, it is left out");
}

void console::adding_data(const char* name)
{
    say("\nAdding data from ");
    say_quoted(name);
    say(" to merged data");
}

// Example: ("b.hrm", 3, 5) says: ! WARNING: "b.hrm" has 3 data columns, the merged data 5; the
// others read 0.
void console::fewer_columns(const char* name, int columns, int joined_columns)
{
    say("\n! WARNING: ");
    say_quoted(name);
    say(" has ");
    say_int(columns);
    say(" data columns, the merged data ");
    say_int(joined_columns);
    say("; the others read 0");
}

void console::missing_kinds(const char* name, const std::string& kinds)
{
    say("\n! WARNING: ");
    say_quoted(name);
    say(" has no ");
    say(kinds);
    say(" data; those columns read 0");
}

void console::other_interval(const char* name, int interval, int joined_interval)
{
    say("\n! WARNING: ");
    say_quoted(name);
    say(" has Interval=");
    say_int(interval);
    say(", the merged data keeps Interval=");
    say_int(joined_interval);
}

void console::samples_resampled(const char* name, int interval, int joined_interval)
{
    say("\n! WARNING: ");
    say_quoted(name);
    say(" has Interval=");
    say_int(interval);
    say(", its samples are resampled to Interval=");
    say_int(joined_interval);
}

void console::other_units(const char* name, const char* smode)
{
    say("\n! WARNING: ");
    say_quoted(name);
    say(" uses other units (SMode=");
    say(smode);
    say("), its values are not converted");
}

void console::units_converted(const char* name, const char* smode)
{
    say("\n! WARNING: ");
    say_quoted(name);
    say(" uses other units (SMode=");
    say(smode);
    say("), its values are converted");
}

void console::starts_before_end(const char* name, const char* previous_name)
{
    say("\n! WARNING: ");
    say_quoted(name);
    say(" starts before ");
    say_quoted(previous_name);
    say(" ends");
}

void console::laps_left_out(int most_laps)
{
    say("\n! WARNING: more than ");
    say_int(most_laps);
    say(" laps, further laps are left out");
}

void console::no_power_column()
{
    say("\n\n! WARNING: the merged data has no power column, nothing is interpolated");
}

void console::smoothing_power(int samples)
{
    say("\n\nInterpolating power data (");
    say_int(samples);
    say(" samples)");
}

void console::writing_joined(const char* path)
{
    say("\n\nWriting merged data to ");
    say_quoted(path);
}

void console::invalid_column_count()
{
    say("\nERROR: invalid hrd_cols value\n");
}

void console::couldnt_write_file(const char* path)
{
    say("\n! ERROR: Couldn't write file ");
    say_quoted(path);
}

void console::nothing_to_join(const char* path)
{
    say("\n\n! ERROR: no recording to join, ");
    say_quoted(path);
    say(" is not written");
}

void console::press_enter_to_close()
{
    say("\nPress Enter to close this window.");
}

void console::out_of_memory()
{
    say("\n! ERROR: out of memory\n");
    // Flushed at once because the run ends; otherwise the message could stay in the stream's
    // buffer.
    flush();
}

void console::console_not_written()
{
    // Goes to standard error directly, because the console's own stream is the one that failed;
    // being static, it needs no console.
    std::fputs("pulsemeld: couldn't write to standard output\n", stderr);
}
