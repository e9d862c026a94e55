// One heart-rate monitor recording in memory, with the HRM reader and writer,
// the copy and merge that join recordings, and the power smoothing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "sample_list.h"
#include "trip_totals.h"

class input_file;

// Capacities of the record. Texts hold one character less than their width,
// for the terminating zero.
constexpr int short_text_width = 16;   // smode, date_str, starttime_str, timer
constexpr int filename_width = 256;
constexpr int lap_note_width = 256;
constexpr int note_width = 2048;
constexpr int max_laps = 1024;
constexpr int lap_value_count = 27;
constexpr int summary123_count = 32;
constexpr int summary_th_count = 12;
constexpr int hrzone_count = 11;

struct lap {
    int time;                    // tenths of a second
    int values[lap_value_count]; // the rest of the lap's five [IntTimes] rows
    char note[lap_note_width];   // from [IntNotes]; empty when the lap has none
};

// The lap table: up to max_laps laps, each all zeros with an empty note until
// written. Its storage grows on demand, so that an empty record stays small.
class lap_table {
public:
    // The lap at index (0 to max_laps - 1), created as all zeros if new.
    lap& operator[](int index);
    // Reading a lap never written gives the all-zeros lap.
    const lap& operator[](int index) const;

private:
    void grow(std::size_t needed);

    std::unique_ptr<lap[]> laps; // all zeros where not written
    std::size_t capacity = 0;
};

// Where each column of an appended recording's samples goes: the index of a
// column of the receiving record, or -1 for a column that is left out.
// Columns that no column goes to read 0.
struct column_map {
    int target[sample_columns];
};

// Every column stays where it is.
constexpr column_map same_columns{{0, 1, 2, 3, 4, 5}};

class fileinfo {
public:
    // A fresh record: every number 0, every text empty, has_summary123 true,
    // no samples.
    fileinfo() = default;
    fileinfo(const fileinfo&) = delete;
    ~fileinfo() = default;

    // Copies other into this freshly constructed record (not its filename).
    fileinfo& operator=(const fileinfo& other)
    {
        copy_recording(other, same_columns);
        return *this;
    }
    // Appends other behind this record on one time line, with a marker lap
    // "FILES MERGED HERE!" between them. Laps past the table's capacity are
    // left out, with a warning the first time. [Trip] becomes the totals of
    // every recording copied or appended so far.
    fileinfo& operator+=(const fileinfo& other)
    {
        append_recording(other, same_columns);
        return *this;
    }
    // operator= and operator+= with the samples' columns placed by columns;
    // those taking other as an rvalue take over its samples, with their
    // columns moved in place.
    void copy_recording(const fileinfo& other, const column_map& columns);
    void copy_recording(fileinfo&& other, const column_map& columns);
    void append_recording(const fileinfo& other, const column_map& columns);
    void append_recording(fileinfo&& other, const column_map& columns);

    // Reads the regular file at path into this fresh record, printing
    // "Reading file" and the date and start time. Returns 0, or 1 after
    // printing an error when the file cannot be opened or read.
    int read_file(const char* path);
    // The same, appending what it would print to console_text instead.
    int read_file(const char* path, std::string& console_text);
    // Reads the HRM text into this fresh record as read_file reads a file's
    // contents, printing the date and start time; filename stays as it is.
    void read_text(std::string text);
    // Processes one line of an HRM file, given with or without its line end,
    // which is removed in place. Returns 1 when an empty line closed a section.
    int parse_line(char* line);
    // Writes the record as an HRM file at path, replacing it only once the
    // whole file is written. Returns 0, or 1 after printing an error.
    int write_file(const char* path) const;
    // Appends the record to text, byte for byte as write_file writes it.
    void write_text(std::string& text) const;
    // Smooths the column (0 to sample_columns - 1) with a moving average
    // over samples samples (at least 1).
    void power_interpolate(int samples, int column = power_column);

    bool has_samples() const { return !hrdata.empty(); }

    // Appends a sample with these six column values; returns 0.
    int add_sample(int c0, int c1, int c2, int c3, int c4, int c5)
    {
        const int values[sample_columns] = {c0, c1, c2, c3, c4, c5};
        hrdata.append(values);
        return 0;
    }

    // "h:mm:ss.t" to tenths; parts whose separator is missing read 0.
    static int time_str2int(const char* text);
    // Tenths to "h:mm:ss.t" in a static buffer, valid until the next call.
    static char* time_int2str(int tenths);

    int hrd_cols = 0;
    char filename[filename_width] = {};
    char date_str[short_text_width] = {};
    char starttime_str[short_text_width] = {};
    bool has_summary123 = true;
    lap_table laps;
    int lap_count = 0;
    sample_list hrdata;
    int parse_section = 0;
    int parse_row = 0;
    int version_no = 0;
    int monitor = 0;
    char smode[short_text_width] = {};
    int length = 0; // tenths
    int interval = 0;
    int upper[3] = {};
    int lower[3] = {};
    char timer[3][short_text_width] = {};
    int active_limit = 0;
    int max_hr = 0;
    int rest_hr = 0;
    int start_delay = 0;
    int vo2max = 0;
    int weight = 0;
    char note[note_width] = {};
    int summary123[summary123_count] = {};
    int summary_th[summary_th_count] = {};
    int hrzones[hrzone_count] = {};
    int trip[trip_count] = {};

private:
    // Reads and parses the open file; false when reading failed.
    bool parse_file(input_file& file);
    void parse_text(char* text, std::size_t size);
    // Shows text after separator on the console, or in the console text of
    // the file being read.
    void echo(const char* separator, const char* text);
    // parse_line for a line whose line end is already removed.
    int interpret_line(const char* line);

    // One helper per reader state.
    void parse_params_line(const char* line);
    int parse_summary123_line(const char* line);
    int parse_summary_th_line(const char* line);
    int parse_hrzones_line(const char* line);
    void parse_trip_line(const char* line);
    int parse_hrdata_line(const char* line);
    char* parse_plain_hrdata_rows(char* text, const char* end);
    int parse_note_line(const char* line);
    int parse_inttimes_line(const char* line);
    int parse_intnotes_line(const char* line);
    int close_section();

    void copy_header_of(const fileinfo& other);
    void join_behind(const fileinfo& other);
    void append_samples_of(const fileinfo& other, const column_map& columns);
    void take_samples_of(fileinfo& other, const column_map& columns);
    // Append a lap at lap_count unless the table is full; false then.
    bool append_marker_lap();
    bool append_lap(const lap& source, int time_shift);

    bool laps_left_out_reported = false;
    trip_totals joined_trips;
    std::string* console = nullptr;
};
