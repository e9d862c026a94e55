// One heart-rate monitor recording in memory, as plain data: what its HRM
// file says, section by section.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sample_list.h"

// Capacities of a recording. Texts hold one character less than their width,
// for the terminating zero.
constexpr int short_text_width = 16; // smode, date_str, starttime_str, timer
constexpr int lap_note_width = 256;
constexpr int note_width = 2048;
constexpr int max_laps = 1024;
constexpr int lap_value_count = 27;
constexpr int summary123_count = 32;
constexpr int summary_th_count = 12;
constexpr int hrzone_count = 11;
constexpr int trip_count = 8;

// The [Params] section: the 22 values that describe the whole recording.
struct params {
    int version_no = 0;
    int monitor = 0;
    char smode[short_text_width] = {};
    char date_str[short_text_width] = {};
    char starttime_str[short_text_width] = {};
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

    bool operator==(const params& other) const;
    bool operator!=(const params& other) const { return !(*this == other); }
};

struct lap {
    int time;                    // tenths of a second
    int values[lap_value_count]; // the rest of the lap's five [IntTimes] rows
    char note[lap_note_width];   // from [IntNotes]; empty when the lap has none
};

// The lap table: up to max_laps laps, each all zeros with an empty note until
// written. Its storage grows on demand, so that an empty recording stays
// small.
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

// A fresh recording has every number 0, every text empty, has_summary123
// true and no samples.
struct recording {
    recording() = default;
    recording(const recording&) = delete;
    recording& operator=(const recording&) = delete;

    bool has_samples() const { return !hrdata.empty(); }

    // The name the console gives the recording: the path it was read from,
    // whole however long it is.
    std::string path;
    ::params params;
    char note[note_width] = {};
    lap_table laps;
    int lap_count = 0;
    // false when the file's [Summary-123] section has no rows.
    bool has_summary123 = true;
    int summary123[summary123_count] = {};
    int summary_th[summary_th_count] = {};
    int hrzones[hrzone_count] = {};
    int trip[trip_count] = {};
    sample_list hrdata;
    int hrd_cols = 0; // the values in the last [HRData] row read
};

// Whether a recording read from a file holds anything: a date, samples or
// laps. An empty file, or one cut short before its first line, holds none.
bool holds_recording(const recording& candidate);

// Recordings, each owned alone, in an order that the list's user gives.
using recording_list = std::vector<std::unique_ptr<recording>>;
