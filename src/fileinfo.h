// One heart-rate monitor recording in memory, with the HRM reader and writer,
// the copy and merge that join recordings, and the power smoothing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "trip_totals.h"

// Capacities of the record. Texts hold one character less than their width,
// for the terminating zero.
constexpr int short_text_width = 16;   // smode, date_str, starttime_str, timer
constexpr int filename_width = 256;
constexpr int lap_note_width = 256;
constexpr int note_width = 2048;
constexpr int max_laps = 1024;
constexpr int lap_value_count = 27;
constexpr int sample_columns = 6;
constexpr int power_column = 4;
constexpr int summary123_count = 32;
constexpr int summary_th_count = 12;
constexpr int hrzone_count = 11;

struct lap {
    int time;                    // tenths of a second
    int values[lap_value_count]; // the rest of the lap's five [IntTimes] rows
    char note[lap_note_width];   // from [IntNotes]; empty when the lap has none
};

struct sample {
    int col[sample_columns]; // one [HRData] row; col[power_column] is power
    sample* next;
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
    std::vector<lap> laps_in_use;
};

// Owns the nodes of one record's sample list, allocated in blocks that grow
// with the list, so that appending costs no heap allocation per sample.
class sample_pool {
public:
    sample* allocate()
    {
        if (used_in_last_block == last_block_size)
            add_block();
        return &blocks.back()[used_in_last_block++];
    }

private:
    void add_block();

    std::vector<std::unique_ptr<sample[]>> blocks;
    std::size_t used_in_last_block = 0;
    std::size_t last_block_size = 0;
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
    // an empty sample list.
    fileinfo();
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
    // operator= and operator+= with the samples' columns placed by columns.
    void copy_recording(const fileinfo& other, const column_map& columns);
    void append_recording(const fileinfo& other, const column_map& columns);

    // Reads the regular file at path into this fresh record, printing
    // "Reading file" and the date and start time. Returns 0, or 1 after
    // printing an error when the file cannot be opened or read.
    int read_file(const char* path);
    // Processes one line of an HRM file, given with or without its line end,
    // which is removed in place. Returns 1 when an empty line closed a section.
    int parse_line(char* line);
    // Writes the record as an HRM file at path, replacing it only once the
    // whole file is written. Returns 0, or 1 after printing an error.
    int write_file(const char* path) const;
    // Smooths the column (0 to sample_columns - 1) with a moving average
    // over samples samples (at least 1).
    void power_interpolate(int samples, int column = power_column);

    bool has_samples() const { return hrdata_head->next != nullptr; }

    // Appends a sample with these six column values; returns 0.
    int add_sample(int c0, int c1, int c2, int c3, int c4, int c5)
    {
        sample* node = append_sample_node();
        node->col[0] = c0;
        node->col[1] = c1;
        node->col[2] = c2;
        node->col[3] = c3;
        node->col[4] = c4;
        node->col[5] = c5;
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
    sample* hrdata_head = nullptr; // sentinel, holds no sample
    sample* hrdata_tail = nullptr; // last node; the sentinel while empty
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
    void construct_hrdata();
    // Links a new node, whose values the caller sets, behind the tail.
    sample* append_sample_node()
    {
        sample* node = pool.allocate();
        node->next = nullptr;
        hrdata_tail->next = node;
        hrdata_tail = node;
        return node;
    }
    void parse_text(char* text, std::size_t size);
    // parse_line for a line whose line end is already removed.
    int interpret_line(const char* line);

    // One helper per reader state.
    void parse_params_line(const char* line);
    int parse_summary123_line(const char* line);
    int parse_summary_th_line(const char* line);
    int parse_hrzones_line(const char* line);
    void parse_trip_line(const char* line);
    int parse_hrdata_line(const char* line);
    int parse_note_line(const char* line);
    int parse_inttimes_line(const char* line);
    int parse_intnotes_line(const char* line);
    int close_section();

    void append_samples_of(const fileinfo& other, const column_map& columns);
    // Append a lap at lap_count unless the table is full; false then.
    bool append_marker_lap();
    bool append_lap(const lap& source, int time_shift);

    sample_pool pool;
    bool laps_left_out_reported = false;
    trip_totals joined_trips;
};
