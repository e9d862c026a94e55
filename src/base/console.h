// Everything a run says on its console, in one place. A console either
// writes through to a stream (the program's standard output) or keeps the
// text in memory: for an input read on another thread, whose lines are shown
// once it is its turn, and for tests and fuzz targets.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class console {
public:
    // Keeps what is said in memory.
    console() = default;
    // Writes what is said to stream.
    explicit console(std::FILE* target) : stream(target) { }
    console(const console&) = delete;
    console& operator=(const console&) = delete;

    // What a console in memory holds.
    const std::string& text() const { return kept; }
    // Says again what another console kept.
    void repeat(const console& other);
    // Forgets what a console in memory kept; its room stays for what comes.
    void clear();
    // Hands everything on to the stream; false when anything said could not
    // be written. A console in memory is always written.
    bool flush();

    // The help text; version is the program's.
    void help(const char* version);
    // The program's name and version, on a line of its own.
    void version_line(const char* version);
    // "-o" ends the arguments.
    void output_name_missing();
    // An empty line of its own: the start and the end of a join's report.
    void line_end();

    // Finding the inputs.
    void no_file_matches(const char* argument);
    void same_file_read_once(const char* path, const char* first_path);

    // Reading an input.
    void reading_file(const char* name);
    void date_read(const char* date);
    void start_time_read(const char* start_time);
    void couldnt_open_file(const char* name);
    void couldnt_read_file(const char* name);
    void holds_no_recording(const char* name);

    // Joining the inputs.
    void adding_data(const char* name);
    void fewer_columns(const char* name, int columns, int joined_columns);
    void missing_kinds(const char* name, const std::string& kinds);
    void other_interval(const char* name, int interval, int joined_interval);
    void samples_resampled(const char* name, int interval, int joined_interval);
    void other_units(const char* name, const char* smode);
    void units_converted(const char* name, const char* smode);
    void starts_before_end(const char* name, const char* previous_name);
    void laps_left_out(int most_laps);
    void no_power_column();
    void smoothing_power(int samples);

    // Writing the joined recording.
    void writing_joined(const char* path);
    void invalid_column_count();
    void couldnt_write_file(const char* path);
    void nothing_to_join(const char* path);

    // The last line of a console window that closes when the run ends.
    void press_enter_to_close();

    // The run ends at once: memory has run out.
    void out_of_memory();
    // Said on standard error, where the console itself could not be written.
    static void console_not_written();

    // Says text as it is, a number in decimal, or a name in double quotes.
    console& say(std::string_view text);
    console& say_int(long long value);
    console& say_quoted(std::string_view name);

private:
    std::FILE* stream = nullptr;
    std::string kept;
};
