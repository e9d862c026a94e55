// The HRM reader: files and texts, from files written into a fresh
// temporary directory, with the whole console text compared.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <future>
#include <iterator>
#include <numeric>
#include <string>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "recording.h"
#include "test_helpers.h"

namespace {

// A hand-made recording with every key and every section, each value told
// apart from the others.
const std::string full_recording =
    "[Params]\n"
    "Version=106\n"
    "Monitor=12\n"
    "SMode=111000100\n"
    "Date=20240317\n"
    "StartTime=9:05:30.0\n"
    "Length=1:02:03.4\n"
    "Interval=5\n"
    "Upper1=150\n"
    "Lower1=120\n"
    "Upper2=160\n"
    "Lower2=130\n"
    "Upper3=170\n"
    "Lower3=140\n"
    "Timer1=0:01:00.0\n"
    "Timer2=0:02:00.0\n"
    "Timer3=0:03:00.0\n"
    "ActiveLimit=1\n"
    "MaxHR=190\n"
    "RestHR=48\n"
    "StartDelay=7\n"
    "VO2max=58\n"
    "Weight=71\n"
    "\n"
    "[Note]\n"
    "Hill repeats, windy\n"
    "\n"
    "[IntTimes]\n"
    "0:30:00.5\t140\t90\t150\t175\n"
    "1\t2\t3\t4\t5\t6\n"
    "7\t8\t9\t10\t11\n"
    "12\t13\t14\t15\t16\t17\n"
    "18\t19\t20\t21\t22\t23\n"
    "1:02:03.4\t150\t95\t155\t180\n"
    "-1\t-2\t-3\t-4\t-5\t-6\n"
    "-7\t-8\t-9\t-10\t-11\n"
    "-12\t-13\t-14\t-15\t-16\t-17\n"
    "-18\t-19\t-20\t-21\t-22\t-23\n"
    "\n"
    "[IntNotes]\n"
    "2\tsummit\tand back\n"
    "\n"
    "[ExtraData]\n"
    "\n"
    "[Summary-123]\n"
    "101\t102\t103\t104\t105\t106\n"
    "107\t108\t109\t110\n"
    "111\t112\t113\t114\t115\t116\n"
    "117\t118\t119\t120\n"
    "121\t122\t123\t124\t125\t126\n"
    "127\t128\t129\t130\n"
    "131\t132\n"
    "\n"
    "[Summary-TH]\n"
    "201\t202\t203\t204\t205\t206\n"
    "207\t208\t209\t210\n"
    "211\t212\n"
    "\n"
    "[HRZones]\n"
    "301\n302\n303\n304\n305\n306\n307\n308\n309\n310\n311\n"
    "\n"
    "[SwapTimes]\n"
    "999\n"
    "\n"
    "[Trip]\n"
    "401\n402\n403\n404\n405\n406\n407\n408\n"
    "\n"
    "[HRData]\n"
    "120\t250\t300\t0\t180\t90\n"
    "121\t252\t301\t5\t190\t91\n"
    "122\t254\t302\t10\t200\t92\n"
    "\n";

const char* const full_recording_console = " - 20240317, 9:05:30.0";

std::vector<int> lap_values(const lap& entry)
{
    return as_vector(entry.values);
}

// Every field but the file name, every lap of the table and every sample.
void expect_same_record(const recording& expected, const recording& actual)
{
    EXPECT_EQ(expected.hrd_cols, actual.hrd_cols);
    EXPECT_EQ(expected.has_summary123, actual.has_summary123);
    EXPECT_EQ(expected.lap_count, actual.lap_count);
    for (int i = 0; i < max_laps; ++i) {
        SCOPED_TRACE("lap " + std::to_string(i));
        EXPECT_EQ(expected.laps[i].time, actual.laps[i].time);
        EXPECT_EQ(lap_values(expected.laps[i]), lap_values(actual.laps[i]));
        EXPECT_STREQ(expected.laps[i].note, actual.laps[i].note);
    }
    EXPECT_EQ(samples_of(expected), samples_of(actual));
    EXPECT_EQ(expected.params, actual.params);
    EXPECT_STREQ(expected.note, actual.note);
    EXPECT_EQ(as_vector(expected.summary123), as_vector(actual.summary123));
    EXPECT_EQ(as_vector(expected.summary_th), as_vector(actual.summary_th));
    EXPECT_EQ(as_vector(expected.hrzones), as_vector(actual.hrzones));
    EXPECT_EQ(as_vector(expected.trip), as_vector(actual.trip));
}

std::vector<int> counting(int first, int count)
{
    std::vector<int> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), first);
    return values;
}

// Reads into record with the console captured; 0 when the file was read.
// If reading blocks (on a FIFO, say), opening the file for writing releases
// it, so that the test fails instead of hanging.
int read_capturing(recording& record, const std::string& path, std::string& console_text)
{
    console said;
    auto reading =
        std::async(std::launch::async, [&record, &path, &said] { return read_hrm_file(path.c_str(), record, said); });
    if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "reading blocked on " << path;
#ifndef _WIN32
        const int descriptor = open(path.c_str(), O_WRONLY);
        if (descriptor >= 0)
            close(descriptor);
#endif
    }
    const bool read = reading.get();
    console_text = said.text();
    return read ? 0 : 1;
}

class reader_test : public testing::Test {
protected:
    // Writes contents as the file name and reads it into record.
    void read(const std::string& contents, const std::string& name = "test.hrm")
    {
        write_text_file(name, contents);
        result = read_capturing(record, name, console_text);
    }

    // The console text of reading "test.hrm" with these echoes.
    static std::string reading_test_hrm(const std::string& echoes) { return "\nReading file \"test.hrm\"" + echoes; }

    scoped_temp_dir directory;
    recording record;
    std::string console_text;
    int result = -1;
};

TEST_F(reader_test, reads_every_key_and_section)
{
    read(full_recording);

    EXPECT_EQ(0, result);
    EXPECT_EQ(reading_test_hrm(full_recording_console), console_text);
    EXPECT_EQ("test.hrm", record.path);
    EXPECT_EQ(106, record.params.version_no);
    EXPECT_EQ(12, record.params.monitor);
    EXPECT_STREQ("111000100", record.params.smode);
    EXPECT_STREQ("20240317", record.params.date_str);
    EXPECT_STREQ("9:05:30.0", record.params.starttime_str);
    EXPECT_EQ(37234, record.params.length);
    EXPECT_EQ(5, record.params.interval);
    EXPECT_EQ((std::vector<int>{150, 160, 170}), as_vector(record.params.upper));
    EXPECT_EQ((std::vector<int>{120, 130, 140}), as_vector(record.params.lower));
    EXPECT_STREQ("0:01:00.0", record.params.timer[0]);
    EXPECT_STREQ("0:02:00.0", record.params.timer[1]);
    EXPECT_STREQ("0:03:00.0", record.params.timer[2]);
    EXPECT_EQ(1, record.params.active_limit);
    EXPECT_EQ(190, record.params.max_hr);
    EXPECT_EQ(48, record.params.rest_hr);
    EXPECT_EQ(7, record.params.start_delay);
    EXPECT_EQ(58, record.params.vo2max);
    EXPECT_EQ(71, record.params.weight);
    EXPECT_STREQ("Hill repeats, windy", record.note);

    EXPECT_EQ(2, record.lap_count);
    EXPECT_EQ(18005, record.laps[0].time);
    EXPECT_EQ((std::vector<int>{140, 90, 150, 175, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                  20, 21, 22, 23}),
        lap_values(record.laps[0]));
    EXPECT_STREQ("", record.laps[0].note);
    EXPECT_EQ(37234, record.laps[1].time);
    EXPECT_EQ((std::vector<int>{150, 95, 155, 180, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15,
                  -16, -17, -18, -19, -20, -21, -22, -23}),
        lap_values(record.laps[1]));
    EXPECT_STREQ("summit\tand back", record.laps[1].note);

    EXPECT_TRUE(record.has_summary123);
    EXPECT_EQ(counting(101, summary123_count), as_vector(record.summary123));
    EXPECT_EQ(counting(201, summary_th_count), as_vector(record.summary_th));
    EXPECT_EQ(counting(301, hrzone_count), as_vector(record.hrzones));
    EXPECT_EQ(counting(401, trip_count), as_vector(record.trip));

    EXPECT_EQ(6, record.hrd_cols);
    EXPECT_EQ((std::vector<sample_values>{
                  {120, 250, 300, 0, 180, 90}, {121, 252, 301, 5, 190, 91}, {122, 254, 302, 10, 200, 92}}),
        samples_of(record));
}

// Text in memory reads as the same text in a file does, with the same
// console echoes, and keeps the record's file name.
TEST_F(reader_test, text_in_memory_reads_like_a_file)
{
    const std::string texts[] = {full_recording, with_crlf(full_recording), "Date=1\n[HRData]\n1\t2"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        write_text_file("test.hrm", text);
        recording from_file;
        ASSERT_EQ(0, read_capturing(from_file, "test.hrm", console_text));
        recording from_memory;
        from_memory.path = "memory.hrm";
        console said;
        read_hrm_text(text, from_memory, said);
        EXPECT_EQ(reading_test_hrm(said.text()), console_text);
        EXPECT_EQ("memory.hrm", from_memory.path);
        expect_same_record(from_file, from_memory);
    }
}

TEST_F(reader_test, empty_file_reads_as_nothing)
{
    read("");

    EXPECT_EQ(0, result);
    EXPECT_EQ(reading_test_hrm(""), console_text);
    recording fresh;
    expect_same_record(fresh, record);
}

// Missing files and everything that is not a regular file are refused at
// once, without blocking, and leave the record as it was built.
TEST_F(reader_test, refuses_what_it_cannot_open_as_a_regular_file)
{
    std::filesystem::create_directory("folder.hrm");
    // The reasons are said in the same words on every platform.
    const std::string missing = "no such file or folder";
    const std::string folder = "is a folder";
    const std::string not_regular = "it is not a regular file";
#ifdef _WIN32
    // Windows reserves device names in every folder, whatever follows the
    // dot; the console or a serial port would wait for input.
    const std::pair<const char*, std::string> paths[] = {{"missing.hrm", missing}, {"folder.hrm", folder},
        {"con.hrm", not_regular}, {"nul.hrm", not_regular}, {"COM1.hrm", not_regular}, {"aux.HRM", not_regular},
        {"Lpt3.x.hrm", not_regular}, {"NUL", not_regular}, {"prn .hrm", not_regular}, {"nowhere\\x.hrm", missing}};
#else
    ASSERT_EQ(0, mkfifo("pipe.hrm", 0600));
    std::filesystem::create_symlink("nowhere.hrm", "dangling.hrm");
    const std::pair<const char*, std::string> paths[] = {{"missing.hrm", missing}, {"folder.hrm", folder},
        {"pipe.hrm", not_regular}, {"dangling.hrm", missing}, {"/dev/null", not_regular}, {"nowhere/x.hrm", missing}};
#endif
    for (const auto& [path, reason] : paths) {
        SCOPED_TRACE(path);
        recording refused;
        EXPECT_EQ(1, read_capturing(refused, path, console_text));
        EXPECT_EQ("\n! ERROR: Couldn't open file \"" + std::string(path) + "\": " + reason, console_text);
        EXPECT_EQ(path, refused.path);
        recording fresh;
        expect_same_record(fresh, refused);
    }
}

// A recording whose Length promises samples it does not hold (one cut short
// before them, say) is warned about right after its reading line, with its
// Length as the file gives it; it is read all the same.
TEST(reading_a_length_without_samples, is_warned_about_when_the_recording_is_there_and_lacks_its_samples)
{
    struct length_case {
        const char* what;
        std::string text;
        std::string said_after_reading;
    };
    const std::string head = "[Params]\nDate=20240317\nStartTime=9:05:30.0\n";
    const std::string warning = "\n! WARNING: \"cut.hrm\" has a Length of ";
    const length_case cases[] = {
        {"cut after [Params]", head + "Length=00:20:00.4\n", warning + "00:20:00.4 but no samples"},
        {"CR LF and a last line without its line feed", with_crlf(head) + "Length=1:02:03.4",
            warning + "1:02:03.4 but no samples"},
        {"the last Length counts", head + "Length=0:00:00.0\nLength=0:10:00.0 \n",
            warning + "0:10:00.0  but no samples"},
        {"laps without samples", head + "Length=0:00:30.0\n\n[IntTimes]\n0:00:30.0\t1\t2\t3\t4\n",
            warning + "0:00:30.0 but no samples"},
        {"a Length of 0", head + "Length=0:00:00.0\n", ""},
        {"no Length", head, ""},
        {"samples", head + "Length=0:00:10.0\n\n[HRData]\n120\n121\n", ""},
        // Nothing to join at all: the run leaves it out with its own line.
        {"no recording", "Length=0:20:00.0\n", ""},
    };
    for (const length_case& c : cases) {
        SCOPED_TRACE(c.what);
        scoped_temp_dir dir;
        write_text_file("cut.hrm", c.text);
        recording read;
        console said;
        EXPECT_TRUE(read_hrm_file("cut.hrm", read, said));
        const std::string date_read = c.what == std::string("no recording") ? "" : " - 20240317, 9:05:30.0";
        EXPECT_EQ(said.text(), "\nReading file \"cut.hrm\"" + date_read + c.said_after_reading);
    }
}

TEST(identifying_a_file, reads_what_it_holds_but_keeps_its_first_sample_alone)
{
    scoped_temp_dir dir;
    std::string rows;
    for (int i = 0; i < 200000; ++i)
        rows += std::to_string(100 + i % 50) + "\t" + std::to_string(i) + "\n";
    write_text_file("big.hrm", "[Params]\nSMode=10000000\nDate=20240317\nStartTime=9:05:30.0\n\n[HRData]\n" + rows);
    recording identified;
    ASSERT_TRUE(identify_hrm_file("big.hrm", identified));
    EXPECT_STREQ(identified.params.date_str, "20240317");
    EXPECT_STREQ(identified.params.starttime_str, "9:05:30.0");
    EXPECT_EQ(samples_of(identified), (std::vector<sample_values>{{100, 0, 0, 0, 0, 0}}));
    EXPECT_TRUE(holds_recording(identified));

    recording missing;
    EXPECT_FALSE(identify_hrm_file("missing.hrm", missing));
}

TEST_F(reader_test, crlf_line_ends_read_like_lf)
{
    read(full_recording);
    recording from_crlf;
    std::string crlf_console;
    write_text_file("crlf.hrm", with_crlf(full_recording));
    EXPECT_EQ(0, read_capturing(from_crlf, "crlf.hrm", crlf_console));

    EXPECT_EQ("\nReading file \"crlf.hrm\"" + std::string(full_recording_console), crlf_console);
    expect_same_record(record, from_crlf);
}

// Keys are sought anywhere in a line in a fixed order; the first found
// decides, and its value starts where it would if the key began the line.
TEST_F(reader_test, keys_are_found_anywhere_and_read_from_their_length)
{
    read(
        "VO2max=55 Version=3\n" // Version= comes first in the order
        "  MaxHR=170\n"         // read from "R=170": no digits
        "Upper1=1 Lower1=2\n"   // Upper1= comes before Lower1=
        "Timer2=8 Upper2=9\n"   // Upper2= comes before Timer2=
        "RestHR=50 [HRData]\n"  // a key line opens no section
        "12\t34\n");

    EXPECT_EQ(5, record.params.version_no);
    EXPECT_EQ(0, record.params.vo2max);
    EXPECT_EQ(0, record.params.max_hr);
    EXPECT_EQ(1, record.params.upper[0]);
    EXPECT_EQ(0, record.params.lower[0]);
    EXPECT_EQ(8, record.params.upper[1]); // read from "8 Upper2=9"
    EXPECT_STREQ("", record.params.timer[1]);
    EXPECT_EQ(50, record.params.rest_hr);
    EXPECT_TRUE(samples_of(record).empty());
    EXPECT_EQ(reading_test_hrm(""), console_text);
}

// A key that comes again overwrites its value; the date and start time are
// echoed each time. Long texts are cut to their fields, and the date echo
// shows the cut date while the start time echo shows the whole value text.
TEST_F(reader_test, repeated_and_long_texts)
{
    read(
        "Date=20240101\n"
        "StartTime=7:00:00.0\n"
        "Weight=70\n"
        "Weight=72\n"
        "Date=2024-03-17 a long day\n"
        "StartTime=10:11:12.3 local summer time\n"
        "SMode=0123456789abcdefghij\n"
        "Timer1=11111111111111111111\n"
        "Timer2=22222222222222222222\n"
        "Timer3=33333333333333333333\n");

    EXPECT_EQ(reading_test_hrm(" - 20240101, 7:00:00.0 - 2024-03-17 a lo, 10:11:12.3 local summer time"), console_text);
    EXPECT_EQ(72, record.params.weight);
    EXPECT_STREQ("2024-03-17 a lo", record.params.date_str);
    EXPECT_STREQ("10:11:12.3 loca", record.params.starttime_str);
    EXPECT_STREQ("0123456789abcde", record.params.smode);
    EXPECT_STREQ("111111111111111", record.params.timer[0]);
    EXPECT_STREQ("222222222222222", record.params.timer[1]);
    EXPECT_STREQ("333333333333333", record.params.timer[2]);
}

// Keys are read in every line outside the known sections: without a
// [Params] line, in [ExtraData] and in sections the reader does not know;
// inside a known section they are body lines.
TEST_F(reader_test, keys_count_only_outside_known_sections)
{
    read(
        "MaxHR=180\n"
        "[ExtraData]\n"
        "RestHR=45\n"
        "[Laps]\n"
        "Weight=80\n"
        "[Note]\n"
        "Version=9\n"
        "\n"
        "[HRZones]\n"
        "Monitor=3\n"
        "[HRData]\n"
        "\n"
        "Interval=15\n");

    EXPECT_EQ(180, record.params.max_hr);
    EXPECT_EQ(45, record.params.rest_hr);
    EXPECT_EQ(80, record.params.weight);
    EXPECT_EQ(0, record.params.version_no);
    EXPECT_STREQ("Version=9", record.note);
    EXPECT_EQ(0, record.params.monitor);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), as_vector(record.hrzones));
    EXPECT_EQ(15, record.params.interval); // the empty line closed [HRZones]
    EXPECT_TRUE(samples_of(record).empty());
}

// Headers are sought anywhere in a line, the last of the search order wins,
// and inside a section a header line is a body line.
TEST_F(reader_test, headers_open_sections_only_outside_them)
{
    read(
        "[Trip] and [HRData]\n" // [HRData] comes after [Trip] in the order
        "1\t2\n"
        "[HRZones]\n" // a body line of [HRData]: a sample of zeros
        "\n"
        "xx[HRZones]xx\n"
        "5\n"
        "[HRData]\n" // the value 0 in [HRZones]
        "7\n");

    EXPECT_EQ((std::vector<sample_values>{{1, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}), samples_of(record));
    EXPECT_EQ(1, record.hrd_cols);
    EXPECT_EQ((std::vector<int>{5, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}), as_vector(record.hrzones));
}

// [Trip] takes exactly eight lines whatever they hold, so an empty line is
// a 0, and a header in the ninth line opens its section.
TEST_F(reader_test, trip_always_takes_eight_lines)
{
    read(
        "[Trip]\n"
        "1\n"
        "\n"
        "3\n"
        "   \n"
        "[HRData]\n"
        "6\n"
        "\n"
        "8\n"
        "[HRData]\n"
        "9\t10\n");

    EXPECT_EQ((std::vector<int>{1, 0, 3, 0, 0, 6, 0, 8}), as_vector(record.trip));
    EXPECT_EQ((std::vector<sample_values>{{9, 10, 0, 0, 0, 0}}), samples_of(record));
}

struct hrdata_case {
    const char* comment;
    std::string rows;
    std::vector<sample_values> samples;
    int hrd_cols;
};

TEST_F(reader_test, hrdata_rows_of_every_shape)
{
    const hrdata_case cases[] = {
        {"widths differ row by row; hrd_cols is the last row's", "1\n1\t2\t3\n4\t5\n",
            {{1, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0}, {4, 5, 0, 0, 0, 0}}, 2},
        {"a tab at the end counts one more column, read as 0", "5\t6\t\n", {{5, 6, 0, 0, 0, 0}}, 3},
        {"seven and more values: the first six", "1\t2\t3\t4\t5\t6\t7\t8\n", {{1, 2, 3, 4, 5, 6}}, 6},
        {"two tabs in a row: the value after them is read twice", "1\t\t3\t4\n", {{1, 3, 3, 4, 0, 0}}, 4},
        {"a line of blanks is a sample of zeros", "   \n", {{0, 0, 0, 0, 0, 0}}, 1},
        {"text in a value reads as its leading digits", "72bpm\t-5x\tx9\n", {{72, -5, 0, 0, 0, 0}}, 3},
        {"values beyond 32 bits saturate", "99999999999\t-99999999999\n", {{INT_MAX, INT_MIN, 0, 0, 0, 0}}, 2},
        {"ten digits", "2147483648\t4294967296\t1234567890\t-2147483649\n",
            {{INT_MAX, INT_MAX, 1234567890, INT_MIN, 0, 0}}, 4},
        {"white space holding a tab is two tabs in a row", " \t5\t6\n", {{5, 5, 6, 0, 0, 0}}, 3},
        {"three tabs in a row: each empty field reads the value after them", "116\t\t\t212\t175\t50\n",
            {{116, 212, 212, 212, 175, 50}}, 6},
        {"text after a value is skipped up to the tab", "5 x\t6\n", {{5, 6, 0, 0, 0, 0}}, 2},
        {"CR LF ends, and a CR before a tab", "1\t2\r\n3\r\t4\r\n", {{1, 2, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0}}, 2},
        {"a CR alone does not end a row", "1\r2\t3\n", {{1, 3, 0, 0, 0, 0}}, 2},
        {"nine digits and ten", "123456789\t1234567890\n", {{123456789, 1234567890, 0, 0, 0, 0}}, 2},
    };
    for (const hrdata_case& c : cases) {
        SCOPED_TRACE(c.comment);
        recording rows_read;
        write_text_file("rows.hrm", "[HRData]\n" + c.rows);
        read_capturing(rows_read, "rows.hrm", console_text);
        EXPECT_EQ(c.samples, samples_of(rows_read));
        EXPECT_EQ(c.hrd_cols, rows_read.hrd_cols);
    }
}

TEST_F(reader_test, summary123_without_rows_clears_its_flag)
{
    const struct {
        const char* comment;
        std::string text;
        bool has_summary123;
    } cases[] = {
        {"no section", "[Params]\n", true},
        {"header and empty line", "[Summary-123]\n\n", false},
        {"header at the end of the file", "[Summary-123]\n", true},
        {"one row", "[Summary-123]\n1\t2\t3\t4\t5\t6\n\n", true},
        {"a second section without rows", "[Summary-123]\n1\t2\t3\t4\t5\t6\n\n[Summary-123]\n\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        recording summary;
        write_text_file("summary.hrm", c.text);
        read_capturing(summary, "summary.hrm", console_text);
        EXPECT_EQ(c.has_summary123, summary.has_summary123);
    }
}

// A section that comes again adds samples, laps and note text, and stores
// summaries, zones and trip values again from their first position; rows
// it does not supply keep what the first gave.
TEST_F(reader_test, repeated_sections)
{
    read(
        "[HRData]\n1\n\n"
        "[Note]\nfirst\n\n"
        "[IntTimes]\n0:00:10.0\n1\n2\n3\n4\n\n"
        "[Summary-123]\n1\t2\t3\t4\t5\t6\n7\t8\t9\t10\n\n"
        "[Summary-TH]\n1\t2\t3\t4\t5\t6\n7\t8\t9\t10\n11\t12\n"
        "[HRZones]\n1\n2\n3\n\n"
        "[Trip]\n1\n2\n3\n4\n5\n6\n7\n8\n"
        "[HRData]\n2\n\n"
        "[Note]\n second\n\n"
        "[IntTimes]\n0:00:20.0\n5\n6\n7\n8\n\n"
        "[Summary-123]\n-1\n\n"
        "[Summary-TH]\n-1\t-2\n\n"
        "[HRZones]\n-1\n\n"
        "[Trip]\n-1\n-2\n");

    EXPECT_EQ((std::vector<sample_values>{{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}}), samples_of(record));
    EXPECT_STREQ("first second", record.note);
    EXPECT_EQ(2, record.lap_count);
    EXPECT_EQ(100, record.laps[0].time);
    EXPECT_EQ(200, record.laps[1].time);
    EXPECT_EQ(5, record.laps[1].values[4]);
    EXPECT_TRUE(record.has_summary123);
    std::vector<int> summary123(summary123_count, 0);
    summary123[6] = 7;
    summary123[7] = 8;
    summary123[8] = 9;
    summary123[9] = 10;
    summary123[0] = -1;
    EXPECT_EQ(summary123, as_vector(record.summary123));
    EXPECT_EQ((std::vector<int>{-1, -2, 0, 0, 0, 0, 7, 8, 9, 10, 11, 12}), as_vector(record.summary_th));
    EXPECT_EQ((std::vector<int>{-1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}), as_vector(record.hrzones));
    EXPECT_EQ((std::vector<int>{-1, -2, 3, 4, 5, 6, 7, 8}), as_vector(record.trip));
}

// Rows with fewer tabs than values: every value after the last tab reads 0.
TEST_F(reader_test, short_rows_read_zero_past_their_last_tab)
{
    read(
        "[Summary-123]\n"
        "9\t9\t9\t9\t9\t9\n"
        "\n"
        "[Summary-123]\n"
        "1\t2\n"
        "3\n"
        "\n"
        "[Summary-TH]\n"
        "4\t5\t6\n"
        "\n"
        "[IntTimes]\n"
        "0:01:00.0\n" // the time, then four zeros
        "1\t2\n"
        "3\n4\n5\n"
        "1\t2:03:04.5\t7\t8\t9\n" // the lap time is read from the whole row
        "\n");

    EXPECT_EQ(
        (std::vector<int>{1, 2, 0, 0, 0, 0, 3, 0, 0, 0}), std::vector<int>(record.summary123, record.summary123 + 10));
    EXPECT_EQ((std::vector<int>{4, 5, 6, 0, 0, 0}), std::vector<int>(record.summary_th, record.summary_th + 6));
    EXPECT_EQ(1, record.lap_count);
    EXPECT_EQ(600, record.laps[0].time);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 3}),
        std::vector<int>(record.laps[0].values, record.laps[0].values + 11));
    EXPECT_EQ(37845, record.laps[1].time);
    EXPECT_EQ((std::vector<int>{2, 7, 8, 9}), std::vector<int>(record.laps[1].values, record.laps[1].values + 4));
}

// A lap counts once its fifth row is read; an unfinished lap keeps its rows
// in the next free entry.
TEST_F(reader_test, laps_count_after_their_fifth_row)
{
    read(
        "[IntTimes]\n"
        "0:00:01.0\t1\t1\t1\t1\n2\n3\n4\n5\n"
        "0:00:02.0\t6\t6\t6\t6\n7\n8\n"
        "\n"
        "[IntNotes]\n"
        "3\tunfinished lap\n");

    EXPECT_EQ(1, record.lap_count);
    EXPECT_EQ(20, record.laps[1].time);
    EXPECT_EQ((std::vector<int>{6, 6, 6, 6, 7, 0, 0, 0, 0, 0, 8}),
        std::vector<int>(record.laps[1].values, record.laps[1].values + 11));
    EXPECT_STREQ("unfinished lap", record.laps[2].note); // not compared with lap_count
}

std::string lap_rows(int time)
{
    return std::string(time_int2str(time)) + "\t1\t2\t3\t4\n5\n6\n7\n8\n";
}

// Laps beyond the table are ignored: they neither count nor overwrite the
// last lap. Note numbers outside the table are ignored too.
TEST_F(reader_test, lap_table_limits)
{
    std::string text = "[IntTimes]\n";
    for (int i = 1; i <= 1030; ++i)
        text += lap_rows(i);
    text +=
        "\n[IntNotes]\n"
        "0\tzero\n"
        "-1\tminus one\n"
        "1025\tbeyond\n"
        "1\tfirst\n"
        "1024\tlast\n"
        "2\tsecond\n"
        "2\n" // no tab: the note becomes empty
        "3\t"
        + std::string(300, 'n') + "\n";
    read(text);

    EXPECT_EQ(max_laps, record.lap_count);
    EXPECT_EQ(1, record.laps[0].time);
    EXPECT_EQ(1024, record.laps[max_laps - 1].time);
    EXPECT_STREQ("first", record.laps[0].note);
    EXPECT_STREQ("", record.laps[1].note);
    EXPECT_EQ(std::string(lap_note_width - 1, 'n'), record.laps[2].note);
    EXPECT_STREQ("last", record.laps[max_laps - 1].note);
    for (int i = 3; i < max_laps - 1; ++i)
        EXPECT_STREQ("", record.laps[i].note) << "lap " << i;
}

// [Note] lines are joined until the note is full; the rest is dropped.
TEST_F(reader_test, note_fills_up_to_its_capacity)
{
    read("[Note]\n" + std::string(1000, 'a') + "\n" + std::string(1000, 'b') + "\n" + std::string(1000, 'c')
        + "\nd\n\nMaxHR=181\n");

    EXPECT_EQ(std::string(1000, 'a') + std::string(1000, 'b') + std::string(47, 'c'), record.note);
    EXPECT_EQ(181, record.params.max_hr);
}

// A line is read whole, however long: no piece of it is taken for a line of
// its own, so it neither ends its section early nor loses what follows.
TEST_F(reader_test, long_lines_are_read_whole)
{
    for (const std::size_t length : {253u, 254u, 255u, 300u, 300000u}) {
        SCOPED_TRACE(length);
        const std::string row = "1\t2\t3\t4\t5\t" + std::string(length - 11, ' ') + "6";
        const std::string note_line = std::string(length, 'x');
        ASSERT_EQ(length, row.size());
        recording long_lines;
        write_text_file("long.hrm", "[Note]\n" + note_line + "\nend\n\n"
                                    "[HRData]\n" + row + "\n7\t8\n" + row + "\n\n"
                                    "MaxHR=181\n");
        EXPECT_EQ(0, read_capturing(long_lines, "long.hrm", console_text));

        EXPECT_EQ((note_line + "end").substr(0, note_width - 1), long_lines.note);
        EXPECT_EQ((std::vector<sample_values>{{1, 2, 3, 4, 5, 6}, {7, 8, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}}),
            samples_of(long_lines));
        EXPECT_EQ(181, long_lines.params.max_hr);
    }
}

// Files are read in blocks, and one buffer serves the files read one after
// another. Rows that cross from block to block, and a last row with or
// without a line end and without the closing empty line, are read exactly,
// also when a longer file was read before.
TEST_F(reader_test, rows_across_reading_blocks_and_at_the_end_of_the_file)
{
    auto rows_text = [](int count, const std::string& line_end, const std::string& last_end) {
        std::string text = "[HRData]" + line_end;
        for (int i = 0; i < count; ++i)
            text += std::to_string(i % 1000) + "\t" + std::to_string(i % 7) + (i + 1 < count ? line_end : last_end);
        return text;
    };
    recording longer;
    write_text_file("longer.hrm", rows_text(250000, "\n", "\n"));
    read_capturing(longer, "longer.hrm", console_text);
    const std::string line_ends[] = {"\n", "\r\n"};
    const std::string last_ends[] = {"", "\n", "\r\n", "\n\n", "\r\n\r\n"};
    for (const std::string& line_end : line_ends) {
        for (const std::string& last_end : last_ends) {
            SCOPED_TRACE(testing::Message()
                << testing::PrintToString(line_end) << " and last " << testing::PrintToString(last_end));
            recording rows_read;
            write_text_file("rows.hrm", rows_text(100000, line_end, last_end));
            read_capturing(rows_read, "rows.hrm", console_text);
            const std::vector<sample_values> samples = samples_of(rows_read);
            ASSERT_EQ(samples.size(), 100000u);
            for (int i = 0; i < 100000; ++i) {
                const sample_values expected{i % 1000, i % 7, 0, 0, 0, 0};
                ASSERT_EQ(samples[static_cast<std::size_t>(i)], expected) << "sample " << i;
            }
        }
    }
}

// A path of any length is opened, kept and shown whole.
TEST_F(reader_test, long_path_is_opened_whole)
{
    const std::string folder = std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f');
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/ride.hrm";
    write_text_file(path, "Date=20240317\n");
    recording long_named;

    EXPECT_EQ(0, read_capturing(long_named, path, console_text));
    EXPECT_EQ(path, long_named.path);
    EXPECT_EQ("\nReading file \"" + path + "\" - 20240317", console_text);
}

// Line ends: a line feed, then one carriage return before it, are removed;
// a last line without a line feed is read like any other.
TEST_F(reader_test, line_ends)
{
    read(
        "[Note]\n"
        "a\r\n"
        "b\r\r\n" // only one carriage return belongs to the line end
        "c\rd\n"  // a carriage return inside a line is text
        "e\r\n"
        "\r\n" // an empty line in CR LF closes the section
        "Date=20240317\r\n"
        "[HRData]\n"
        "1\t2\r\n"
        "3\t4"); // no line feed at the end of the file

    EXPECT_STREQ("ab\rc\rde", record.note);
    EXPECT_STREQ("20240317", record.params.date_str);
    EXPECT_EQ(reading_test_hrm(" - 20240317"), console_text);
    EXPECT_EQ((std::vector<sample_values>{{1, 2, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0}}), samples_of(record));
}

TEST_F(reader_test, last_line_without_line_feed_is_read)
{
    const struct {
        std::string text;
        std::string console;
    } cases[] = {
        {"Date=20240317", " - 20240317"},
        {"StartTime=9:05:30.0\r", ", 9:05:30.0"},
        {"Date=20240317\nStartTime=9:05:30.0", " - 20240317, 9:05:30.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        recording unterminated;
        write_text_file("last.hrm", c.text);
        read_capturing(unterminated, "last.hrm", console_text);
        EXPECT_EQ("\nReading file \"last.hrm\"" + c.console, console_text);
    }
}

// An empty line, in either line end, ends every section but [Trip], where it
// is a value. What follows the section then reads as [Params] again.
TEST_F(reader_test, an_empty_line_ends_a_section)
{
    struct section_end_case {
        const char* lines;
        bool ended;
    };
    const section_end_case cases[] = {
        {"[Summary-123]\n\n", true},
        {"[Summary-TH]\n\n", true},
        {"[HRZones]\n\n", true},
        {"[HRData]\n\n", true},
        {"[Note]\n\n", true},
        {"[IntTimes]\n\n", true},
        {"[IntNotes]\n\n", true},
        {"[SwapTimes]\n\n", true},
        {"[HRData]\r\n\r\n", true},
        {"[Note]\r\n\r\n", true},
        {"[Params]\n", true},
        {"[Trip]\n\n", false},
        {"[HRData]\n \n", false},
        {"[HRData]\n1\t2\n", false},
        {"[SwapTimes]\nanything\n", false},
    };
    for (const section_end_case& c : cases) {
        SCOPED_TRACE(c.lines);
        recording parsed;
        read_text_into(parsed, std::string(c.lines) + "MaxHR=180\n");
        EXPECT_EQ(parsed.params.max_hr, c.ended ? 180 : 0);
    }
}

// Every prefix of a valid recording, in either line end, reads without
// fault; the sanitizer build turns any stray access into a failure.
TEST_F(reader_test, every_prefix_of_a_recording_reads)
{
    std::size_t reads = 0;
    console said;
    for (const std::string& text : {full_recording, with_crlf(full_recording)}) {
        for (std::size_t length = 0; length <= text.size(); ++length, ++reads) {
            recording prefix_read;
            write_text_file("prefix.hrm", text.substr(0, length));
            EXPECT_TRUE(read_hrm_file("prefix.hrm", prefix_read, said)) << "prefix of " << length << " bytes";
        }
    }
    console_text = said.text();
    std::size_t reading_lines = 0;
    for (std::size_t at = console_text.find("\nReading file \"prefix.hrm\""); at != std::string::npos;
         at = console_text.find("\nReading file \"prefix.hrm\"", at + 1))
        ++reading_lines;
    EXPECT_EQ(reads, reading_lines);
    EXPECT_EQ(std::string::npos, console_text.find("ERROR"));
}

struct real_recording {
    const char* name;
    const char* date;
    const char* start;
    int hrd_cols;
    std::size_t samples;
    int laps;
};

// Recordings made by real monitors, kept outside the project.
const real_recording real_recordings[] = {
    {"ride-20021120-a.hrm", "20021120", "13:10:42.0", 3, 205, 4},
    {"ride-20021120-b.hrm", "20021120", "14:07:44.0", 3, 294, 5},
    {"run-20021225.hrm", "20021225", "10:21:04.0", 2, 170, 1},
    {"run-20030413.hrm", "20030413", "9:16:56.0", 1, 1183, 1},
    {"run-20040426.hrm", "20040426", "11:09:37.0", 1, 110, 11},
    {"run-20040912.hrm", "20040912", "7:26:07.0", 1, 1163, 3},
    {"ride-20041109.hrm", "20041109", "17:56:42.0", 4, 858, 5},
    {"ride-20050416.hrm", "20050416", "9:56:32.0", 3, 3720, 2},
    {"session-20050417.hrm", "20050417", "8:59:03.0", 2, 1789, 3},
};

const std::filesystem::path recordings_folder =
    std::filesystem::path(PULSEMELD_SOURCE_DIR) / ".." / "shared" / "recordings";

const real_recording* find_real_recording(const std::string& name)
{
    for (const real_recording& known : real_recordings) {
        if (name == known.name)
            return &known;
    }
    return nullptr;
}

// Each recording in the folder reads with its date and start time, and the
// same bytes with CR LF line ends read to the same record.
TEST_F(reader_test, real_recordings_read_alike_with_lf_and_crlf)
{
    if (!std::filesystem::is_directory(recordings_folder))
        GTEST_SKIP() << "no real recordings at " << recordings_folder;
    std::size_t recordings_read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(recordings_folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".hrm")
            continue;
        SCOPED_TRACE(name);
        const real_recording* expected = find_real_recording(name);
        if (expected == nullptr) {
            ADD_FAILURE() << "a recording the test does not know yet";
            continue;
        }
        ++recordings_read;
        const std::string path = entry.path().string();
        recording from_lf;
        ASSERT_EQ(0, read_capturing(from_lf, path, console_text));
        const std::string echoes = std::string(" - ") + expected->date + ", " + expected->start;
        EXPECT_EQ("\nReading file \"" + path + "\"" + echoes, console_text);
        EXPECT_EQ(expected->hrd_cols, from_lf.hrd_cols);
        EXPECT_EQ(expected->samples, samples_of(from_lf).size());
        EXPECT_EQ(expected->laps, from_lf.lap_count);

        write_text_file(name, with_crlf(read_text_file(path)));
        recording from_crlf;
        ASSERT_EQ(0, read_capturing(from_crlf, name, console_text));
        EXPECT_EQ("\nReading file \"" + name + "\"" + echoes, console_text);
        expect_same_record(from_lf, from_crlf);
    }
    EXPECT_EQ(std::size(real_recordings), recordings_read);
}

} // namespace
