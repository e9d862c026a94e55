// The tool's console messages, built from its own formats, for the tests that
// compare its whole console output.
#pragma once

#include <string>

// The date and start are pasted as given, after a dash and a comma. Each message in this header
// starts with a newline, so the messages can be joined straight into a whole console output.
inline std::string reading(const std::string& name, const std::string& date, const std::string& start)
{
    return "\nReading file \"" + name + "\" - " + date + ", " + start;
}

// Reading a file that holds no date and no start time.
inline std::string reading_without_date(const std::string& name)
{
    return "\nReading file \"" + name + "\"";
}

// The reason defaults to the text for a missing file. Tests for other failures pass their own
// reason.
inline std::string cannot_open(const std::string& name, const std::string& reason = "no such file or folder")
{
    return "\n! ERROR: Couldn't open file \"" + name + "\": " + reason;
}

inline std::string not_hrm_file(const std::string& path)
{
    return "\n! ERROR: \"" + path + "\" is not an HRM file (its name has no .hrm)";
}

// The length is a string, so it appears exactly as the caller writes it.
inline std::string length_without_samples(const std::string& path, const std::string& length)
{
    return "\n! WARNING: \"" + path + "\" has a Length of " + length + " but no samples";
}

inline std::string no_match(const std::string& argument)
{
    return "\n! ERROR: no HRM file matches \"" + argument + "\"";
}

inline std::string same_file(const std::string& path, const std::string& first_path)
{
    return "\n! WARNING: \"" + path + "\" is the same file as \"" + first_path + "\", it is not read again";
}

inline std::string cannot_read(const std::string& name)
{
    return "\n! ERROR: Couldn't read file \"" + name + "\"";
}

inline std::string left_out(const std::string& name)
{
    return "\n! WARNING: \"" + name + "\" holds no recording, it is left out";
}

inline std::string adding(const std::string& name)
{
    return "\nAdding data from \"" + name + "\" to merged data";
}

// This message and the other end-of-run messages start with two newlines, which leaves a blank
// line after the per-file lines. std::to_string writes the count in decimal, so 12 gives "(12
// samples)".
inline std::string interpolating(int samples)
{
    return "\n\nInterpolating power data (" + std::to_string(samples) + " samples)";
}

inline std::string writing_to(const std::string& path)
{
    return "\n\nWriting merged data to \"" + path + "\"";
}

inline std::string nothing_to_join(const std::string& path)
{
    return "\n\n! ERROR: no recording to join, \"" + path + "\" is not written";
}

inline std::string not_every_input(const std::string& path)
{
    return "\n\n! ERROR: not every input could be read, \"" + path + "\" is not written";
}

// The adjacent string literals join into one message, with no newline between its parts.
inline std::string not_an_earlier_join(const std::string& path)
{
    return "\n\n! ERROR: \"" + path
        + "\" is not an earlier join of these recordings, it is not replaced (rename it to join it, or name another"
          " output with -o)";
}

// This is the only function whose message also ends with a newline.
inline std::string unknown_option(const std::string& argument)
{
    return "\n! ERROR: unknown option \"" + argument + "\" (pulsemeld --help lists the options)\n";
}

inline std::string write_error_of(const std::string& path, const std::string& reason)
{
    return "\n! ERROR: Couldn't write file \"" + path + "\": " + reason;
}

// This builds the text "\n\nWriting merged data to \"total.hrm\"" once, through writing_to.
inline const std::string writing = writing_to("total.hrm");
// This is fixed text with no file name, so the tests compare it as a constant.
inline const std::string lap_warning = "\n! WARNING: more than 1024 laps, further laps are left out";
