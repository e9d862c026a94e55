// Shared helpers of the tests: temporary directories, whole-file I/O, records
// read and looked at as plain values, and runs of a program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "find_program.h"
#include "hrm_reader.h"
#include "program_run.h"
#include "recording.h"
#include "time_text.h"

// A fresh directory below the system's temporary directory, entered on
// construction and removed with everything in it on destruction.
class scoped_temp_dir {
public:
    scoped_temp_dir()
    {
        std::random_device seed;
        std::mt19937_64 random(seed());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do
            path_ = base / ("pulsemeld-test-" + std::to_string(random()));
        while (!std::filesystem::create_directory(path_));
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    scoped_temp_dir(const scoped_temp_dir&) = delete;
    scoped_temp_dir& operator=(const scoped_temp_dir&) = delete;
    ~scoped_temp_dir()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Removes an existing file first: rewriting one in place waits for the old
// blocks to be flushed on some file systems, which makes sweeps slow.
inline void write_text_file(const std::filesystem::path& path, const std::string& contents)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

inline std::string read_text_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How the tool ends the lines of its output file and console on this
// platform.
#ifdef _WIN32
inline const std::string platform_line_end = "\r\n";
#else
inline const std::string platform_line_end = "\n";
#endif

// The text with every line feed turned into CR LF.
inline std::string with_crlf(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

// A file that the tool wrote, with the platform's line ends turned back into
// line feeds. On Windows every line must end with CR LF: a bare line feed
// fails the test.
inline std::string read_written_file(const std::filesystem::path& path)
{
    const std::string text = read_text_file(path);
    if (platform_line_end == "\n")
        return text;
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ADD_FAILURE() << path << " has a bare line feed at byte " << i;
        lines += text[i];
    }
    return lines;
}

// ---------------------------------------------------------------------------
// Records

// The values of one sample, all its columns.
using sample_values = std::array<int, sample_columns>;

// The record's samples in order, each with all its columns.
inline std::vector<sample_values> samples_of(const recording& record)
{
    std::vector<sample_values> rows;
    for (const sample& own : record.hrdata) {
        sample_values row;
        std::copy(own.col, own.col + sample_columns, row.begin());
        rows.push_back(row);
    }
    return rows;
}

// A fixed-size array of a record as a vector, to be compared and printed whole.
template <typename T, std::size_t N>
std::vector<T> as_vector(const T (&values)[N])
{
    return std::vector<T>(values, values + N);
}

// Sets a text field of a record, failing the test if the text does not fit.
inline void copy_text(char* field, std::size_t width, const char* text)
{
    ASSERT_LT(std::strlen(text), width);
    std::strcpy(field, text);
}

// Shows [Params] whole where a comparison fails.
inline void PrintTo(const params& head, std::ostream* out)
{
    *out << "{Version=" << head.version_no << " Monitor=" << head.monitor << " SMode=" << head.smode
         << " Date=" << head.date_str << " StartTime=" << head.starttime_str << " Length=" << head.length
         << " Interval=" << head.interval;
    for (int i = 0; i < 3; ++i) {
        *out << " Upper" << i + 1 << "=" << head.upper[i] << " Lower" << i + 1 << "=" << head.lower[i] << " Timer"
             << i + 1 << "=" << head.timer[i];
    }
    *out << " ActiveLimit=" << head.active_limit << " MaxHR=" << head.max_hr << " RestHR=" << head.rest_hr
         << " StartDelay=" << head.start_delay << " VO2max=" << head.vo2max << " Weight=" << head.weight << "}";
}

// Appends a sample with these six column values.
inline void add_sample(recording& record, int c0, int c1, int c2, int c3, int c4, int c5)
{
    const int values[sample_columns] = {c0, c1, c2, c3, c4, c5};
    record.hrdata.append(values);
}

// Reads an HRM file with the tool's own reader, keeping its console lines
// out of the test's output.
inline std::unique_ptr<recording> read_record(const std::filesystem::path& path)
{
    auto record = std::make_unique<recording>();
    console said;
    EXPECT_TRUE(read_hrm_file(path.u8string().c_str(), *record, said)) << path;
    return record;
}

// Reads an HRM text with the tool's own reader, keeping its console lines
// out of the test's output.
inline void read_text_into(recording& record, const std::string& text)
{
    console said;
    read_hrm_text(text, record, said);
}
