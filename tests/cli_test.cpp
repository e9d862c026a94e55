// End-to-end tests: the built pulsemeld runs in a fresh directory on small
// recordings written by the test, and its whole console output and the whole
// "total.hrm" it writes are compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "console_messages.h"
#include "recording.h"
#include "smode.h"
#include "test_helpers.h"
#include "version.h"

namespace fs = std::filesystem;

namespace {

const std::string help_text = "\nPulsemeld v" + std::string(program_version) +
                              "\nWritten by the Pulsemeld developers <pulsemeld@users.noreply.example.org>"
                              "\n\nUsage: \"Pulsemeld <filespec1> <filespec2> [...] [/i<x>]\""
                              "\n\n/i<x>  interpolate power data (with <x> = number of samples)"
                              "\n-o <name>  write the merged data to <name> instead of \"total.hrm\""
                              "\n-o <name>.fit|.tcx|.csv|.svg  write the workout as FIT, TCX, CSV or a picture"
                              "\n--units <metric|imperial>  write the merged data in these units"
                              "\n--interval <seconds>  write the merged data at this sample interval"
                              "\n--utc-offset <+HH:MM|-HH:MM>  the recordings' clock against UTC, for FIT, TCX and CSV"
                              "\n--sport <cycling|running|other>  the sport, for FIT, TCX and CSV"
                              "\n-h, --help, /?  show this help"
                              "\n--version  show the version"
                              "\n\nWildcards (i.e. \"*.hrm\") are allowed."
                              "\nOnly HRM-files will be parsed."
                              "\n\nThe data is automatically ordered by date and time."
                              "\n\nMore in the manual: man pulsemeld"
                              "\n\nUse this utility at your own risk!";

// A small recording in the layout the tool writes, so that a recording
// copied unchanged comes out byte for byte as it went in. Samples are 5 s
// apart; lap k (from 0) ends k + 1 tenths in and has the note "lap k+1";
// power rises by 10 per sample.
struct test_recording {
    std::string date;
    std::string start;
    int columns = 5;
    int samples = 6;
    int laps = 0;
};

int length_of(const test_recording& r)
{
    return r.samples * 50;
}

std::string row_of(std::initializer_list<int> values)
{
    std::string row;
    for (int value : values)
        row += (row.empty() ? "" : "\t") + std::to_string(value);
    return row + "\n";
}

std::string params_text(const test_recording& r)
{
    return "[Params]\nVersion=106\nMonitor=12\nSMode=111111100\nDate=" + r.date + "\nStartTime=" + r.start
        + "\nLength=" + time_int2str(length_of(r))
        + "\nInterval=5\nUpper1=150\nLower1=130\nUpper2=0\nLower2=0\nUpper3=0\nLower3=0\n"
          "Timer1=0:00:00.0\nTimer2=0:00:00.0\nTimer3=0:00:00.0\n"
          "ActiveLimit=0\nMaxHR=190\nRestHR=50\nStartDelay=0\nVO2max=55\nWeight=70\n\n"
          "[Note]\n\n";
}

std::string laps_text(const test_recording& r)
{
    std::string text = "[IntTimes]\n";
    for (int k = 0; k < r.laps; ++k) {
        text += std::string(time_int2str(k + 1)) + "\t" + row_of({k, 130, 140, 150});
        text += row_of({1, 2, 3, 4, 5, 6}) + row_of({7, 8, 9, 10, 11}) + row_of({12, 13, 14, 15, 16, 17})
            + row_of({18, 19, 20, 21, 22, k});
    }
    text += "\n";
    if (r.laps == 0)
        return text;
    text += "[IntNotes]\n";
    for (int k = 0; k < r.laps; ++k)
        text += std::to_string(k + 1) + "\tlap " + std::to_string(k + 1) + "\n";
    return text + "\n";
}

std::string summaries_text()
{
    return "[ExtraData]\n\n[Summary-123]\n" + row_of({300, 1, 2, 3, 4, 5}) + row_of({190, 150, 130, 50})
        + row_of({300, 6, 7, 8, 9, 10}) + row_of({190, 0, 0, 50}) + row_of({300, 11, 12, 13, 14, 15})
        + row_of({190, 0, 0, 50}) + row_of({0, 140}) + "\n[Summary-TH]\n" + row_of({300, 0, 10, 280, 10, 0})
        + row_of({190, 160, 110, 50}) + row_of({0, 140})
        + "\n[HRZones]\n190\n170\n150\n130\n110\n90\n0\n0\n0\n0\n0\n\n[SwapTimes]\n\n"
          "[Trip]\n1\n2\n3\n4\n5\n6\n7\n8\n\n";
}

std::string samples_text(const test_recording& r)
{
    std::string text = "[HRData]\n";
    for (int j = 0; j < r.samples; ++j) {
        const int row[sample_columns] = {120 + j, 250 + j, 80, 100 + j, 10 * (j + 1), 5};
        for (int k = 0; k < r.columns; ++k)
            text += (k == 0 ? "" : "\t") + std::to_string(row[k]);
        text += "\n";
    }
    return text + "\n";
}

std::string hrm_text(const test_recording& r)
{
    return params_text(r) + laps_text(r) + summaries_text() + samples_text(r);
}

// Every entry below the working directory, hidden ones included, as sorted
// relative paths.
std::vector<std::string> directory_entries()
{
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("."))
        entries.push_back(entry.path().lexically_relative(".").generic_string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += " " + argument;
    return text;
}

// Runs pulsemeld as run_pulsemeld does, but ends it after a time limit, so
// that a run that would hang fails the test instead of stalling it, and
// optionally limits the size of the files it may write, with SIGXFSZ
// ignored, so that a write past the limit fails with EFBIG.
run_result run_pulsemeld_guarded(const std::vector<std::string>& arguments,
    [[maybe_unused]] std::optional<unsigned long long> file_size_limit = std::nullopt)
{
    run_options options;
#ifndef _WIN32
    if (file_size_limit) {
        options.limited_resource = RLIMIT_FSIZE;
        options.limit = *file_size_limit;
    }
#endif
    options.ignore_sigxfsz = true;
    options.timeout_seconds = 30;
    return run_pulsemeld(arguments, options);
}

int sample_count(const recording& record)
{
    return static_cast<int>(record.hrdata.size());
}

// ---------------------------------------------------------------------------
// Numbered scenarios: tests/scenarios/NN-name/ holds "args" (one argument a
// line), an "input" tree that is copied into a fresh working directory, the
// expected console output "expected-stdout", the expected
// "expected-total.hrm" (without it, the run leaves total.hrm as the input
// tree has it, or absent), for a run that writes elsewhere (-o) the tree
// "expected-files" of the files it writes, and, for a run that does not end
// with status 0, its "expected-status". Nothing else is left behind: every
// other file of the input tree stays as it was, and no other file appears.

const fs::path scenarios_dir = fs::path(PULSEMELD_SOURCE_DIR) / "tests" / "scenarios";

std::vector<std::string> scenario_names()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(scenarios_dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The entries of a tree as relative paths, sorted; none when it is absent.
std::vector<std::string> tree_entries(const fs::path& top)
{
    std::vector<std::string> entries;
    if (!fs::exists(top))
        return entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top))
        entries.push_back(entry.path().lexically_relative(top).generic_string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

class scenario_test : public testing::TestWithParam<std::string> { };

TEST_P(scenario_test, prints_and_writes_what_is_expected)
{
    const fs::path scenario = scenarios_dir / GetParam();
    scoped_temp_dir dir;
    if (fs::exists(scenario / "input"))
        fs::copy(scenario / "input", dir.path(), fs::copy_options::recursive);

    const run_result result = run_pulsemeld(lines_of(read_text_file(scenario / "args")));

    EXPECT_EQ(result.output, read_text_file(scenario / "expected-stdout"));
    const fs::path status_file = scenario / "expected-status";
    EXPECT_EQ(result.exit_status, fs::exists(status_file) ? std::stoi(read_text_file(status_file)) : 0);
    if (fs::exists(scenario / "expected-total.hrm")) {
        ASSERT_TRUE(fs::exists("total.hrm"));
        EXPECT_EQ(read_written_file("total.hrm"), read_text_file(scenario / "expected-total.hrm"));
    } else if (fs::exists(scenario / "input" / "total.hrm")) {
        // As the input tree has it, which the check of what is left below
        // compares.
        EXPECT_TRUE(fs::exists("total.hrm"));
    } else {
        EXPECT_FALSE(fs::exists("total.hrm"));
    }
    const std::vector<std::string> written = tree_entries(scenario / "expected-files");
    for (const std::string& name : written) {
        SCOPED_TRACE(name);
        if (!fs::is_regular_file(scenario / "expected-files" / name))
            continue;
        ASSERT_TRUE(fs::exists(name));
        EXPECT_EQ(read_written_file(name), read_text_file(scenario / "expected-files" / name));
    }
    std::vector<std::string> left = tree_entries(scenario / "input");
    for (const std::string& name : left) {
        const bool rewritten = std::find(written.begin(), written.end(), name) != written.end()
            || (name == "total.hrm" && fs::exists(scenario / "expected-total.hrm"));
        if (!rewritten && fs::is_regular_file(scenario / "input" / name)) {
            EXPECT_EQ(read_text_file(name), read_text_file(scenario / "input" / name)) << name << " was changed";
        }
    }
    left.insert(left.end(), written.begin(), written.end());
    if (fs::exists(scenario / "expected-total.hrm"))
        left.push_back("total.hrm");
    std::sort(left.begin(), left.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    EXPECT_EQ(directory_entries(), left);
}

// Test names may hold only letters, digits and '_'.
std::string scenario_test_name(const testing::TestParamInfo<std::string>& scenario)
{
    std::string name = scenario.param;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(scenarios, scenario_test, testing::ValuesIn(scenario_names()), scenario_test_name);

// ---------------------------------------------------------------------------
// Help

TEST(help, without_arguments_prints_help_and_touches_nothing)
{
    scoped_temp_dir dir;
    const run_result result = run_pulsemeld({});
    EXPECT_EQ(result.output, help_text + "\n\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(directory_entries().empty());
}

TEST(help, a_help_argument_anywhere_gives_the_run_without_arguments)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-h"}, {"--help"}, {"/?"}, {"a.hrm", "-h"}, // after an input
        {"/i5", "--help", "a.hrm"},                  // between an option and an input
        {"*", "/?"},                                 // after a pattern that finds the input
    };
    scoped_temp_dir dir;
    write_text_file("a.hrm", hrm_text({"20030218", "9:30:00.0"}));
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(joined(arguments));
        const run_result result = run_pulsemeld(arguments);
        EXPECT_EQ(result.output, help_text + "\n\n");
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(directory_entries(), std::vector<std::string>{"a.hrm"});
    }
}

TEST(help, arguments_that_only_look_like_help_are_no_help)
{
    // Those that begin with "-" are unknown options, and the first of them
    // ends the run before anything is read; the others are looked up as
    // names, find nothing, and nothing is written.
    struct look_alike_case {
        std::vector<std::string> arguments;
        std::string output;
        int status;
    };
    const look_alike_case cases[] = {
        {{"a.hrm", "-help", "--HELP", "-h*", "-version"}, unknown_option("-help"), 2},
        {{"--HELP", "-h"}, unknown_option("--HELP"), 2},
        {{"a.hrm", "/h", "help", "/?x"},
            reading("a.hrm", "20030218", "9:30:00.0") + no_match("/h") + no_match("help") + no_match("/?x") + "\n"
                + not_every_input("total.hrm") + "\n",
            1},
    };
    scoped_temp_dir dir;
    write_text_file("a.hrm", hrm_text({"20030218", "9:30:00.0"}));
    for (const look_alike_case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const run_result result = run_pulsemeld(c.arguments);
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.exit_status, c.status);
        EXPECT_EQ(directory_entries(), std::vector<std::string>{"a.hrm"});
    }
}

// ---------------------------------------------------------------------------
// Options: those with a value take the next argument whatever it is, or
// the text after "=", and a later one wins; the first option error in the
// order of the arguments ends the run before help or version are
// considered, and nothing is read or written.

TEST(options, are_read_left_to_right_and_decide_what_the_run_does)
{
    const std::string version = "pulsemeld " + std::string(program_version) + "\n";
    const std::string missing_name = "\n! ERROR: -o needs a file name\n";
    const std::string joined_a = reading("a.hrm", "20030218", "9:30:00.0") + "\n" + adding("a.hrm");
    struct option_case {
        std::vector<std::string> arguments;
        std::string output;
        int status;
        std::vector<std::string> entries; // afterwards
    };
    const option_case cases[] = {
        {{"--version"}, version, 0, {"a.hrm"}},
        {{"a.hrm", "--version", "/i4"}, version, 0, {"a.hrm"}},
        {{"--version", "-h"}, help_text + "\n\n", 0, {"a.hrm"}},
        {{"-o"}, missing_name, 2, {"a.hrm"}},
        {{"-h", "--version", "a.hrm", "-o"}, missing_name, 2, {"a.hrm"}},
        {{"-o", "x.hrm", "a.hrm", "-o", "y.hrm"}, joined_a + writing_to("y.hrm") + "\n", 0, {"a.hrm", "y.hrm"}},
        {{"-o", "-h", "a.hrm"}, joined_a + writing_to("-h") + "\n", 0, {"-h", "a.hrm"}},
        {{"-o", "--version", "a.hrm"}, joined_a + writing_to("--version") + "\n", 0, {"--version", "a.hrm"}},
        {{"-o", "-o", "a.hrm"}, joined_a + writing_to("-o") + "\n", 0, {"-o", "a.hrm"}},
        {{"-o", "x.hrm", "--version"}, version, 0, {"a.hrm"}},
        // The output's entry is found, but never read: nothing is left.
        {{"-o", "a.hrm", "a.hrm"}, "\n" + nothing_to_join("a.hrm") + "\n", 1, {"a.hrm"}},
        // A value after "=".
        {{"-o=x.hrm", "a.hrm"}, joined_a + writing_to("x.hrm") + "\n", 0, {"a.hrm", "x.hrm"}},
        {{"a.hrm", "-o="}, missing_name, 2, {"a.hrm"}},
        {{"a.hrm", "-o", ""}, missing_name, 2, {"a.hrm"}},
        // Anything else that begins with "-" is unknown, the first one is
        // said, and it is said before help, version and other errors.
        {{"-ox.hrm", "a.hrm"}, unknown_option("-ox.hrm"), 2, {"a.hrm"}},
        {{"a.hrm", "-"}, unknown_option("-"), 2, {"a.hrm"}},
        {{"--", "a.hrm"}, unknown_option("--"), 2, {"a.hrm"}},
        {{"-i4", "-x", "--units", "feet"}, unknown_option("-i4"), 2, {"a.hrm"}},
        {{"-h", "--version", "-x"}, unknown_option("-x"), 2, {"a.hrm"}},
        {{"--help=x"}, unknown_option("--help=x"), 2, {"a.hrm"}},
        {{"--units", "feet", "-x", "-o"}, "\n! ERROR: --units needs metric or imperial, not \"feet\"\n", 2, {"a.hrm"}},
        {{"-o", "-x", "a.hrm"}, joined_a + writing_to("-x") + "\n", 0, {"-x", "a.hrm"}},
        {{"--units", "-h", "a.hrm"}, "\n! ERROR: --units needs metric or imperial, not \"-h\"\n", 2, {"a.hrm"}},
    };
    for (const option_case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        scoped_temp_dir dir;
        write_text_file("a.hrm", hrm_text({"20030218", "9:30:00.0"}));
        const run_result result = run_pulsemeld(c.arguments);
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.exit_status, c.status);
        EXPECT_EQ(directory_entries(), c.entries);
    }
}

TEST(options, a_value_that_is_not_good_or_missing_is_named_and_nothing_is_done)
{
    const std::string units = "--units needs metric or imperial";
    const std::string interval = "--interval needs a whole number of seconds from 1 to 3600 (not 238)";
    const std::string offset = "--utc-offset needs +HH:MM or -HH:MM";
    const std::string sport = "--sport needs cycling, running or other";
    struct value_case {
        std::vector<std::string> arguments; // after a.hrm
        std::string error;                  // without its "\n! ERROR: " and "\n"
    };
    const value_case cases[] = {
        {{"--units"}, units},
        {{"--units", "Metric"}, units + ", not \"Metric\""}, // lower case only
        {{"--units="}, units + ", not \"\""},
        {{"--units=km"}, units + ", not \"km\""},
        {{"--interval"}, interval},
        {{"--interval", "0"}, interval + ", not \"0\""},
        {{"--interval", "3601"}, interval + ", not \"3601\""},
        {{"--interval", "238"}, interval + ", not \"238\""}, // beat-to-beat rows
        {{"--interval", "0238"}, interval + ", not \"0238\""},
        {{"--interval=+5"}, interval + ", not \"+5\""},
        {{"--interval", "5s"}, interval + ", not \"5s\""},
        {{"--interval", " 5"}, interval + ", not \" 5\""},
        {{"--interval", "99999999999999999999"}, interval + ", not \"99999999999999999999\""},
        {{"--utc-offset"}, offset},
        {{"--utc-offset", "01:00"}, offset + ", not \"01:00\""},
        {{"--utc-offset", "+1:00"}, offset + ", not \"+1:00\""},
        {{"--utc-offset", "+24:00"}, offset + ", not \"+24:00\""},
        {{"--utc-offset", "-00:60"}, offset + ", not \"-00:60\""},
        {{"--utc-offset=+0100"}, offset + ", not \"+0100\""},
        {{"--sport"}, sport},
        {{"--sport", "Cycling"}, sport + ", not \"Cycling\""},
        {{"--sport=swimming"}, sport + ", not \"swimming\""},
        {{"/ix"}, "\"/ix\" needs a whole number of samples, as in /i4"},
        {{"/i"}, "\"/i\" needs a whole number of samples, as in /i4"},
        {{"/i-3"}, "\"/i-3\" needs a whole number of samples, as in /i4"},
        {{"/i4x"}, "\"/i4x\" needs a whole number of samples, as in /i4"},
        {{"/i 4"}, "\"/i 4\" needs a whole number of samples, as in /i4"},
        // A good value does not hide a later bad one.
        {{"--units", "metric", "--interval", "15", "--sport", "other", "--utc-offset", "+25:00"},
            offset + ", not \"+25:00\""},
    };
    for (const value_case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        scoped_temp_dir dir;
        write_text_file("a.hrm", hrm_text({"20030218", "9:30:00.0"}));
        std::vector<std::string> arguments = {"a.hrm"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const run_result result = run_pulsemeld(arguments);
        EXPECT_EQ(result.output, "\n! ERROR: " + c.error + "\n");
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(directory_entries(), std::vector<std::string>{"a.hrm"});
    }
}

TEST(options, good_values_are_taken_and_the_join_runs)
{
    // The export options change nothing in an HRM output; the values with
    // leading zeros, the extremes and "=" are good.
    const std::vector<std::vector<std::string>> cases = {
        {"--utc-offset", "+01:00", "--sport", "cycling"}, {"--utc-offset=-23:59", "--sport=running"},
        {"--utc-offset", "+00:00", "--sport", "other"}, {"--interval", "0005", "--units", "metric"},
        {"--interval=5", "--units=metric"}, {"--units", "imperial", "--units", "metric"}, // a later one wins
    };
    scoped_temp_dir dir;
    const std::string input = hrm_text({"20030218", "9:30:00.0"});
    write_text_file("a.hrm", input);
    for (const std::vector<std::string>& options : cases) {
        SCOPED_TRACE(joined(options));
        std::vector<std::string> arguments = {"a.hrm"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const run_result result = run_pulsemeld(arguments);
        EXPECT_EQ(result.output, reading("a.hrm", "20030218", "9:30:00.0") + "\n" + adding("a.hrm") + writing + "\n");
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(read_written_file("total.hrm"), input);
    }
}

// ---------------------------------------------------------------------------
// Ordering

struct named_recording {
    std::string name;
    std::string date;
    std::string start;
};

// Recordings that start at the same time also overlap; what is said of
// that has tests of its own.
std::string without_overlap_warnings(std::string output)
{
    const std::string marker = "\n! WARNING: \"";
    for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at)) {
        const std::size_t end = std::min(output.find('\n', at + 1), output.size());
        if (output.substr(at, end - at).find("\" starts before \"") != std::string::npos)
            output.erase(at, end - at);
        else
            at = end;
    }
    return output;
}

TEST(ordering, inputs_are_joined_in_order_of_date_and_start_time)
{
    struct order_case {
        const char* what;
        std::vector<named_recording> files; // named in this order
        std::vector<std::string> joined_order;
    };
    const order_case cases[] = {
        {"the date decides first", {{"x.hrm", "20030220", "8:00:00.0"}, {"y.hrm", "20030219", "23:00:00.0"}},
            {"y.hrm", "x.hrm"}},
        {"a one-digit hour sorts before ten o'clock",
            {{"late.hrm", "20030218", "10:00:00.0"}, {"early.hrm", "20030218", "9:59:59.0"}},
            {"early.hrm", "late.hrm"}},
        {"a leading zero and a one-digit hour compare alike",
            {{"b.hrm", "20030218", "9:45:00.0"}, {"a.hrm", "20030218", "09:30:00.0"}}, {"a.hrm", "b.hrm"}},
        {"equal keys keep the order of reading",
            {{"second.hrm", "20030218", "9:30:00.0"}, {"first.hrm", "20030218", "9:30:00.0"}},
            {"second.hrm", "first.hrm"}},
        {"keys that are equal after padding keep the order of reading",
            {{"padded.hrm", "20030218", "09:30:00.0"}, {"bare.hrm", "20030218", "9:30:00.0"}},
            {"padded.hrm", "bare.hrm"}},
        {"three inputs named in reverse order",
            {{"c.hrm", "20030303", "12:00:00.0"}, {"b.hrm", "20030302", "12:00:00.0"},
                {"a.hrm", "20030301", "7:00:00.0"}},
            {"a.hrm", "b.hrm", "c.hrm"}},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.what);
        scoped_temp_dir dir;
        std::vector<std::string> arguments;
        std::string expected;
        for (const named_recording& file : c.files) {
            write_text_file(file.name, hrm_text({file.date, file.start, 2, 1}));
            arguments.push_back(file.name);
            expected += reading(file.name, file.date, file.start);
        }
        expected += "\n";
        for (const std::string& name : c.joined_order)
            expected += adding(name);
        expected += writing + "\n";

        const run_result result = run_pulsemeld(arguments);
        EXPECT_EQ(without_overlap_warnings(result.output), expected);
        EXPECT_EQ(result.exit_status, 0);
    }
}

// Inputs are read several at a time. A large first input finishes last, a
// small one first, and arguments that find nothing and files named twice
// stand among them: the console must still show every input and every
// message in its place, and total.hrm must not depend on the number of
// threads.
TEST(ordering, every_thread_count_prints_and_joins_as_one_thread_does)
{
    scoped_temp_dir dir;
    fs::create_directory("sub");
    std::vector<std::string> arguments;
    std::string expected_reading;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "ride" + std::to_string(i) + ".hrm";
        const std::string date = "200303" + std::to_string(20 - i);
        const int samples = i == 0 ? 200000 : 5 + i;
        write_text_file(name, hrm_text({date, "8:00:00.0", 6, samples, i % 3}));
        arguments.push_back(name);
        expected_reading += reading(name, date, "8:00:00.0");
        if (i % 4 == 1) {
            const std::string lost = "sub/lost" + std::to_string(i) + ".hrm";
            arguments.push_back(lost);
            expected_reading += no_match(lost);
        }
        if (i % 4 == 3) {
            arguments.push_back("./" + name);
            expected_reading += same_file("./" + name, name);
        }
    }
    arguments.push_back("/i3");
    run_options one_thread;
    one_thread.threads = "1";
    const run_result reference = run_pulsemeld(arguments, one_thread);
    ASSERT_EQ(reference.output.substr(0, expected_reading.size()), expected_reading);
    EXPECT_EQ(reference.exit_status, 1);
    const std::string reference_total = read_text_file("total.hrm");

    for (const char* threads : {"2", "3", "16"}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        fs::remove("total.hrm");
        run_options options;
        options.threads = threads;
        const run_result result = run_pulsemeld(arguments, options);
        EXPECT_EQ(result.output, reference.output);
        EXPECT_EQ(result.exit_status, reference.exit_status);
        EXPECT_TRUE(read_text_file("total.hrm") == reference_total);
    }
}

// ---------------------------------------------------------------------------
// The smoothing option

TEST(smoothing_option, is_read_from_slash_i_arguments_only)
{
    struct option_case {
        std::vector<std::string> arguments;
        int window;                     // 0: no smoothing
        std::string finds_nothing = ""; // an argument that is a pattern and finds nothing
    };
    const option_case cases[] = {
        {{"/i5", "p.hrm"}, 5},
        {{"p.hrm", "/i5"}, 5},                    // after the patterns as before them
        {{"/i99999999999", "p.hrm"}, 2147483647}, // saturates, and still finishes at once
        {{"/i3", "p.hrm", "/i7"}, 7},             // the last one holds
        {{"/i7", "p.hrm", "/i0"}, 0},             // even when it turns smoothing off
        {{"/i0", "p.hrm"}, 0},
        {{"/i007", "p.hrm"}, 7},
        {{"/I5", "p.hrm"}, 0, "/I5"},   // only a lower-case i
        {{"x/i5", "p.hrm"}, 0, "x/i5"}, // only at the start
        // A further folder separator makes it a path, as /images/ride.hrm is.
        {{"/i5/", "p.hrm"}, 0, "/i5/"},
    };
    scoped_temp_dir dir;
    const std::string input = hrm_text({"20030218", "9:30:00.0", 5, 6});
    write_text_file("p.hrm", input);
    for (const option_case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const run_result result = run_pulsemeld(c.arguments);
        if (!c.finds_nothing.empty()) {
            // All or nothing: what was found is not joined without it.
            EXPECT_EQ(result.output,
                no_match(c.finds_nothing) + reading("p.hrm", "20030218", "9:30:00.0") + "\n"
                    + not_every_input("total.hrm") + "\n");
            EXPECT_EQ(result.exit_status, 1);
            EXPECT_FALSE(fs::exists("total.hrm"));
            continue;
        }
        EXPECT_EQ(result.output,
            reading("p.hrm", "20030218", "9:30:00.0") + "\n" + adding("p.hrm")
                + (c.window > 0 ? interpolating(c.window) : "") + writing + "\n");
        EXPECT_EQ(result.exit_status, 0);
        // Power rises from sample to sample, so any smoothing changes it.
        EXPECT_EQ(read_written_file("total.hrm") != input, c.window > 0);
        fs::remove("total.hrm");
    }
}

TEST(smoothing_option, an_argument_that_holds_a_further_slash_is_a_path)
{
    // It is looked up as a file, and finds none, instead of being refused as
    // a smoothing option.
    scoped_temp_dir dir;
    const run_result result = run_pulsemeld({"/images-that-are-not-there/ride.hrm"});
    EXPECT_EQ(
        result.output, no_match("/images-that-are-not-there/ride.hrm") + "\n" + not_every_input("total.hrm") + "\n");
    EXPECT_EQ(result.exit_status, 1);
}

TEST(smoothing_option, needs_a_power_column)
{
    scoped_temp_dir dir;
    const std::string input = hrm_text({"20030218", "9:30:00.0", 4, 6});
    write_text_file("f.hrm", input);
    const run_result result = run_pulsemeld({"/i3", "f.hrm"});
    EXPECT_EQ(result.output, reading("f.hrm", "20030218", "9:30:00.0") + "\n" + adding("f.hrm") + writing + "\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_written_file("total.hrm"), input);
}

// ---------------------------------------------------------------------------
// Finding the inputs

TEST(finding_inputs, star_takes_only_hrm_files_that_are_not_the_output)
{
    scoped_temp_dir dir;
    write_text_file("one.hrm", hrm_text({"20030302", "8:00:00.0", 2, 1}));
    write_text_file("two.HRM", hrm_text({"20030301", "8:00:00.0", 2, 1}));
    // ".hrm" is taken in any letter case.
    write_text_file("three.Hrm", hrm_text({"20030228", "8:00:00.0", 2, 1}));
    for (const char* skipped : {"notes.txt", ".x.hrm"})
        write_text_file(skipped, hrm_text({"20030101", "8:00:00.0", 2, 1}));
    // An earlier join, which is the output itself where names are found in
    // any letter case.
    write_text_file("Total.Hrm", hrm_text({"20030228", "8:00:00.0", 2, 1}));
    fs::create_directory("sub.hrm");
#ifndef _WIN32
    ASSERT_EQ(mkfifo("x.hrm", 0644), 0);
#endif

    const run_result result = run_pulsemeld_guarded({"*"});
    EXPECT_EQ(result.output,
        reading("one.hrm", "20030302", "8:00:00.0") + reading("three.Hrm", "20030228", "8:00:00.0")
            + reading("two.HRM", "20030301", "8:00:00.0") + "\n" + adding("three.Hrm") + adding("two.HRM")
            + adding("one.hrm") + writing + "\n");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(finding_inputs, names_are_taken_by_substring_and_only_total_hrm_is_refused)
{
    scoped_temp_dir dir;
    write_text_file("one.hrm.old", hrm_text({"20030301", "8:00:00.0", 2, 1}));
    write_text_file("total.hrm.bak", hrm_text({"20030302", "8:00:00.0", 2, 1}));
    write_text_file("xtotal.hrm", hrm_text({"20030303", "8:00:00.0", 2, 1}));
    for (const char* name : {"a.hRm", "TOTAL.HRM", "tOtAl.HrM"})
        write_text_file(name, hrm_text({"20030101", "8:00:00.0", 2, 1}));

    const run_result result = run_pulsemeld({"*"});
    EXPECT_EQ(result.output,
        reading("a.hRm", "20030101", "8:00:00.0") + reading("one.hrm.old", "20030301", "8:00:00.0")
            + reading("total.hrm.bak", "20030302", "8:00:00.0") + reading("xtotal.hrm", "20030303", "8:00:00.0") + "\n"
            + adding("a.hRm") + adding("one.hrm.old") + adding("total.hrm.bak") + adding("xtotal.hrm") + writing
            + "\n");
}

TEST(finding_inputs, a_pattern_with_a_directory_part_opens_and_names_the_files_there)
{
    scoped_temp_dir dir;
    fs::create_directory("sub");
    write_text_file("a.hrm", hrm_text({"20030301", "8:00:00.0", 2, 1}));
    write_text_file("sub/a.hrm", hrm_text({"20020202", "7:00:00.0", 2, 1}));
    write_text_file("sub/b.hrm", hrm_text({"20020203", "7:00:00.0", 2, 1}));

    const run_result result = run_pulsemeld({"sub/*.hrm"});
    EXPECT_EQ(result.output,
        reading("sub/a.hrm", "20020202", "7:00:00.0") + reading("sub/b.hrm", "20020203", "7:00:00.0") + "\n"
            + adding("sub/a.hrm") + adding("sub/b.hrm") + writing + "\n");
    EXPECT_EQ(result.exit_status, 0);
}

#ifndef _WIN32
// Whatever path or link leads to a file, it is read once; a link at the
// output's name is replaced, and the file it leads to may still be an input.
TEST(finding_inputs, the_same_file_is_read_once_and_the_output_entry_never)
{
    scoped_temp_dir dir;
    fs::create_directory("sub");
    write_text_file("a.hrm", hrm_text({"20030218", "9:30:00.0"}));
    fs::create_hard_link("a.hrm", "sub/hard.hrm");
    fs::create_symlink("../a.hrm", "sub/soft.hrm");
    fs::create_symlink("a.hrm", "out.hrm");
    const std::string a_reading = reading("a.hrm", "20030218", "9:30:00.0");

    struct same_case {
        std::vector<std::string> arguments; // after "-o out.hrm"
        std::string reading;
        std::string joined; // the path the file is read by
    };
    const same_case cases[] = {
        {{"a.hrm", "a.hrm"}, a_reading + same_file("a.hrm", "a.hrm"), "a.hrm"},
        {{"*.hrm", "*.HRM"}, a_reading + same_file("a.hrm", "a.hrm"), "a.hrm"},
        {{"a.hrm", "./a.hrm", "sub/*"},
            a_reading + same_file("./a.hrm", "a.hrm") + same_file("sub/hard.hrm", "a.hrm")
                + same_file("sub/soft.hrm", "a.hrm"),
            "a.hrm"},
        {{"sub/soft.hrm", "a.hrm"},
            reading("sub/soft.hrm", "20030218", "9:30:00.0") + same_file("a.hrm", "sub/soft.hrm"), "sub/soft.hrm"},
    };
    for (const same_case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        std::vector<std::string> arguments = {"-o", "out.hrm"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const run_result result = run_pulsemeld(arguments);
        EXPECT_EQ(result.output, c.reading + "\n" + adding(c.joined) + writing_to("out.hrm") + "\n");
        EXPECT_EQ(result.exit_status, 0);
        // The link was replaced, not written through.
        EXPECT_FALSE(fs::is_symlink("out.hrm"));
        EXPECT_EQ(read_text_file("a.hrm"), hrm_text({"20030218", "9:30:00.0"}));
        fs::remove("out.hrm");
        fs::create_symlink("a.hrm", "out.hrm");
    }
}
#endif

TEST(finding_inputs, a_folder_stands_for_the_recordings_in_it_as_folder_star_would)
{
    scoped_temp_dir dir;
    fs::create_directories("rides/older");
    write_text_file("rides/b.hrm", hrm_text({"20030302", "8:00:00.0", 2, 1}));
    write_text_file("rides/a.HRM", hrm_text({"20030301", "8:00:00.0", 2, 1}));
    write_text_file("rides/notes.txt", "not a recording\n");
    write_text_file("rides/.hidden.hrm", hrm_text({"20030303", "8:00:00.0", 2, 1}));
    write_text_file("rides/older/c.hrm", hrm_text({"20020101", "8:00:00.0", 2, 1}));
#ifdef _WIN32
    const std::string separator = "\\";
#else
    const std::string separator = "/";
    fs::create_directory_symlink("rides", "link-to-rides");
#endif
    struct folder_case {
        std::string argument;
        std::string folder; // what leads the paths
    };
    std::vector<folder_case> cases = {
        {"rides", "rides" + separator}, {"rides/", "rides/"}, {"./rides", "./rides" + separator}};
#ifndef _WIN32
    cases.push_back({"link-to-rides", "link-to-rides/"});
#endif
    for (const folder_case& c : cases) {
        SCOPED_TRACE(c.argument);
        const std::string a = c.folder + "a.HRM";
        const std::string b = c.folder + "b.hrm";
        const run_result result = run_pulsemeld({c.argument});
        EXPECT_EQ(result.output,
            reading(a, "20030301", "8:00:00.0") + reading(b, "20030302", "8:00:00.0") + "\n" + adding(a) + adding(b)
                + writing + "\n");
        EXPECT_EQ(result.exit_status, 0);
    }
    // The output in the folder is found there but not read, this time and
    // the next.
    for (int run = 0; run < 2; ++run) {
        const run_result beside = run_pulsemeld({"rides/", "-o", "rides/total.hrm"});
        EXPECT_EQ(beside.output,
            reading("rides/a.HRM", "20030301", "8:00:00.0") + reading("rides/b.hrm", "20030302", "8:00:00.0") + "\n"
                + adding("rides/a.HRM") + adding("rides/b.hrm") + writing_to("rides/total.hrm") + "\n");
        EXPECT_EQ(beside.exit_status, 0);
    }
}

TEST(finding_inputs, a_file_named_as_it_is_that_is_no_input_stops_the_join_alone)
{
    // Each of these arguments alone keeps a.hrm from being joined without
    // it: a file without .hrm in its name is said to be no HRM file, and a
    // hidden one or one named total.hrm finds nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"ride.txt", not_hrm_file("ride.txt")},
        {"RIDE", not_hrm_file("RIDE")},
        {".b.hrm", no_match(".b.hrm")},
        {"TOTAL.HRM", no_match("TOTAL.HRM")},
    };
    for (const auto& [argument, said] : cases) {
        SCOPED_TRACE(argument);
        scoped_temp_dir dir;
        write_text_file("a.hrm", hrm_text({"20030301", "8:00:00.0"}));
        write_text_file(argument, hrm_text({"20030302", "8:00:00.0"}));
        const run_result result = run_pulsemeld({"a.hrm", argument, "-o", "out.hrm"});
        EXPECT_EQ(
            result.output, reading("a.hrm", "20030301", "8:00:00.0") + said + "\n" + not_every_input("out.hrm") + "\n");
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_FALSE(fs::exists("out.hrm"));
    }
}

TEST(finding_inputs, the_output_that_a_pattern_finds_counts_as_found_but_is_never_read)
{
    scoped_temp_dir dir;
    write_text_file("total.hrm", hrm_text({"20030301", "8:00:00.0"}));
    const run_result alone = run_pulsemeld({"*.hrm"});
    EXPECT_EQ(alone.output, "\n" + nothing_to_join("total.hrm") + "\n");
    EXPECT_EQ(alone.exit_status, 1);
    EXPECT_EQ(read_text_file("total.hrm"), hrm_text({"20030301", "8:00:00.0"}));

    // Named as the output, a recording that a pattern finds is not read
    // either, whatever its name.
    write_text_file("week.hrm", hrm_text({"20030301", "8:00:00.0"}));
    write_text_file("b.hrm", hrm_text({"20030302", "8:00:00.0"}));
    const run_result named = run_pulsemeld({"*.hrm", "-o", "week.hrm"});
    EXPECT_EQ(named.output,
        reading("b.hrm", "20030302", "8:00:00.0") + "\n" + adding("b.hrm") + not_an_earlier_join("week.hrm") + "\n");
    EXPECT_EQ(named.exit_status, 1);
}

#ifndef _WIN32
TEST(finding_inputs, another_link_to_the_output_file_is_an_input_like_any_other)
{
    // Only the output's own entry is left out; a link to the file behind it
    // leads to a recording like any other, which is read and joined.
    scoped_temp_dir dir;
    write_text_file("total.hrm", hrm_text({"20030301", "8:00:00.0"}));
    fs::create_symlink("total.hrm", "before.hrm");
    write_text_file("b.hrm", hrm_text({"20030302", "8:00:00.0"}));
    const run_result result = run_pulsemeld({"*.hrm"});
    EXPECT_EQ(result.output,
        reading("b.hrm", "20030302", "8:00:00.0") + reading("before.hrm", "20030301", "8:00:00.0") + "\n"
            + adding("before.hrm") + adding("b.hrm") + writing + "\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(fs::is_symlink("before.hrm"));
}
#endif

TEST(finding_inputs, a_fifo_or_directory_is_never_read_and_never_blocks)
{
    scoped_temp_dir dir;
#ifndef _WIN32
    ASSERT_EQ(mkfifo("x.hrm", 0644), 0);
#endif
    fs::create_directory("d.hrm");

    // Named as it is, the FIFO is opened without waiting and refused with
    // the reason; the folder stands for the recordings in it, of which it
    // has none; the pattern skips both.
    const run_result result = run_pulsemeld_guarded({"x.hrm", "d.hrm", "*"});
    EXPECT_FALSE(result.timed_out);
#ifdef _WIN32
    const std::string fifo = no_match("x.hrm");
#else
    const std::string fifo = cannot_open("x.hrm", "it is not a regular file");
#endif
    EXPECT_EQ(result.output, fifo + no_match("d.hrm") + no_match("*") + "\n" + not_every_input("total.hrm") + "\n");
    EXPECT_EQ(result.exit_status, 1);
}

// ---------------------------------------------------------------------------
// Reading and writing back

TEST(round_trip, a_joined_file_read_again_is_written_unchanged)
{
    scoped_temp_dir dir;
    write_text_file("a.hrm", hrm_text({"20030301", "8:00:00.0", 6, 4, 3}));
    write_text_file("b.hrm", hrm_text({"20030302", "8:00:00.0", 6, 3, 2}));
    ASSERT_EQ(run_pulsemeld({"a.hrm", "b.hrm"}).exit_status, 0);
    fs::rename("total.hrm", "joined.hrm");

    const run_result result = run_pulsemeld({"joined.hrm"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_written_file("total.hrm"), read_written_file("joined.hrm"));
}

TEST(round_trip, crlf_inputs_give_the_same_run_as_lf_inputs)
{
    const test_recording a{"20030301", "8:00:00.0", 6, 4, 3};
    const test_recording b{"20030302", "8:00:00.0", 6, 3, 2};
    run_result lf_run;
    std::string lf_total;
    {
        scoped_temp_dir dir;
        write_text_file("a.hrm", hrm_text(a));
        write_text_file("b.hrm", hrm_text(b));
        lf_run = run_pulsemeld({"b.hrm", "a.hrm", "/i3"});
        lf_total = read_written_file("total.hrm");
    }
    scoped_temp_dir dir;
    write_text_file("a.hrm", with_crlf(hrm_text(a)));
    write_text_file("b.hrm", with_crlf(hrm_text(b)));
    const run_result crlf_run = run_pulsemeld({"b.hrm", "a.hrm", "/i3"});
    EXPECT_EQ(crlf_run.output, lf_run.output);
    EXPECT_EQ(read_written_file("total.hrm"), lf_total);
}

TEST(output_file, is_created_with_the_permissions_of_any_new_file)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits";
#else
    scoped_temp_dir dir;
    write_text_file("a.hrm", hrm_text({"20030301", "8:00:00.0"}));
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(run_pulsemeld({"a.hrm"}).exit_status, 0);
    struct stat status { };
    ASSERT_EQ(stat("total.hrm", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
#endif
}

// ---------------------------------------------------------------------------
// Failures to write "total.hrm"

[[maybe_unused]] std::string failed_run_output(const std::string& reason)
{
    return reading("a.hrm", "20030301", "8:00:00.0") + "\n" + adding("a.hrm") + writing
        + write_error_of("total.hrm", reason) + "\n";
}

// What an earlier join of a.hrm would hold first: its date and start time.
const std::string earlier_join_of_a = "[Params]\nDate=20030301\nStartTime=08:00:00.0\n";

TEST(write_failure, a_directory_named_total_hrm_is_reported_and_kept)
{
    scoped_temp_dir dir;
    write_text_file("a.hrm", hrm_text({"20030301", "8:00:00.0"}));
    fs::create_directory("total.hrm");
    write_text_file("total.hrm/kept", "old\n");

    const run_result result = run_pulsemeld({"a.hrm"});
    EXPECT_EQ(result.output,
        reading("a.hrm", "20030301", "8:00:00.0") + "\n" + adding("a.hrm") + not_an_earlier_join("total.hrm") + "\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(directory_entries(), (std::vector<std::string>{"a.hrm", "total.hrm", "total.hrm/kept"}));
}

TEST(write_failure, a_file_size_limit_keeps_the_old_total_hrm)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs a file-size limit (RLIMIT_FSIZE)";
#else
    scoped_temp_dir dir;
    write_text_file("a.hrm", hrm_text({"20030301", "8:00:00.0", 6, 500}));
    write_text_file("total.hrm", earlier_join_of_a);

    const run_result result = run_pulsemeld_guarded({"a.hrm"}, 4096);
    EXPECT_EQ(result.output, failed_run_output(std::strerror(EFBIG)));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(read_text_file("total.hrm"), earlier_join_of_a);
    EXPECT_EQ(directory_entries(), (std::vector<std::string>{"a.hrm", "total.hrm"}));

    // Without the limit the same run succeeds and replaces it.
    const run_result retry = run_pulsemeld({"a.hrm"});
    EXPECT_EQ(retry.exit_status, 0);
    EXPECT_EQ(read_written_file("total.hrm"), read_text_file("a.hrm"));
    EXPECT_EQ(directory_entries(), (std::vector<std::string>{"a.hrm", "total.hrm"}));
#endif
}

TEST(write_failure, a_read_only_output_is_kept_even_where_it_could_be_replaced)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps read-only files by an attribute; windows_test has that case";
#else
    // Root may rename over any file; the tool keeps it all the same. Said
    // after the Writing line, as a write that fails.
    scoped_temp_dir dir;
    write_text_file("a.hrm", hrm_text({"20030301", "8:00:00.0"}));
    write_text_file("total.hrm", earlier_join_of_a);
    ASSERT_EQ(chmod("total.hrm", 0444), 0);
    const run_result result = run_pulsemeld({"a.hrm"});
    EXPECT_EQ(result.output, failed_run_output("it is read-only"));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(read_text_file("total.hrm"), earlier_join_of_a);
    EXPECT_EQ(directory_entries(), (std::vector<std::string>{"a.hrm", "total.hrm"}));
    // Writable for others but not for its owner is read-only too.
    ASSERT_EQ(chmod("total.hrm", 0466), 0);
    EXPECT_EQ(run_pulsemeld({"a.hrm"}).output, failed_run_output("it is read-only"));
    EXPECT_EQ(read_text_file("total.hrm"), earlier_join_of_a);
#endif
}

// ---------------------------------------------------------------------------
// What a run may replace: only what it can give back, an earlier join of its
// recordings or a copy of one; everything else stays as it was.

TEST(replacing_the_output, only_what_the_run_can_give_back_is_replaced)
{
    const std::string a = hrm_text({"20030301", "8:00:00.0"});
    const std::string b = hrm_text({"20030302", "8:00:00.0"});
    const std::string other = hrm_text({"20030305", "8:00:00.0"});
    const std::string joined_run = reading("a.hrm", "20030301", "8:00:00.0") + reading("b.hrm", "20030302", "8:00:00.0")
        + "\n" + adding("a.hrm") + adding("b.hrm");
    struct replace_case {
        const char* what;
        std::function<void()> make; // what stands at total.hrm
        bool replaced;
    };
    const replace_case cases[] = {
        {"nothing", [] {}, true},
        {"an empty file", [] { write_text_file("total.hrm", ""); }, true},
        {"an earlier join, its start time with a leading zero",
            [] { write_text_file("total.hrm", "[Params]\nDate=20030301\nStartTime=08:00:00.0\n"); }, true},
        {"a copy of the later part", [&] { write_text_file("total.hrm", b); }, true},
        {"another recording", [&] { write_text_file("total.hrm", other); }, false},
        {"the same date at another time",
            [] { write_text_file("total.hrm", "[Params]\nDate=20030301\nStartTime=8:00:00.1\n"); }, false},
        {"a text", [] { write_text_file("total.hrm", "shopping list\n"); }, false},
        {"a part's date without its start time", [] { write_text_file("total.hrm", "Date=20030301\n"); }, false},
        {"a folder", [] { fs::create_directory("total.hrm"); }, false},
#ifndef _WIN32
        {"a link to another recording, which stays",
            [&] {
                write_text_file("other.hrm.kept", other);
                fs::create_symlink("other.hrm.kept", "total.hrm");
            },
            true},
        {"a dangling link", [] { fs::create_symlink("nowhere", "total.hrm"); }, true},
        {"a FIFO", [] { ASSERT_EQ(mkfifo("total.hrm", 0644), 0); }, false},
#endif
    };
    for (const replace_case& c : cases) {
        SCOPED_TRACE(c.what);
        scoped_temp_dir dir;
        write_text_file("a.hrm", a);
        write_text_file("b.hrm", b);
        c.make();
        const std::vector<std::string> entries_before = directory_entries();
        const bool was_regular = fs::is_regular_file(fs::symlink_status("total.hrm"));
        const std::string before = was_regular ? read_text_file("total.hrm") : "";

        const run_result result = run_pulsemeld_guarded({"a.hrm", "b.hrm"});
        EXPECT_FALSE(result.timed_out);
        if (c.replaced) {
            EXPECT_EQ(result.output, joined_run + writing + "\n");
            EXPECT_EQ(result.exit_status, 0);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("total.hrm")));
            EXPECT_NE(read_written_file("total.hrm").find("FILES MERGED HERE!"), std::string::npos);
        } else {
            EXPECT_EQ(result.output, joined_run + not_an_earlier_join("total.hrm") + "\n");
            EXPECT_EQ(result.exit_status, 1);
            if (was_regular) {
                EXPECT_EQ(read_text_file("total.hrm"), before);
            }
        }
        std::vector<std::string> entries_after = directory_entries();
        if (fs::exists("other.hrm.kept")) {
            EXPECT_EQ(read_text_file("other.hrm.kept"), other);
        }
        std::vector<std::string> expected = entries_before;
        if (std::find(expected.begin(), expected.end(), "total.hrm") == expected.end())
            expected.push_back("total.hrm");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entries_after, expected);
    }
}

TEST(replacing_the_output, a_file_that_holds_no_recording_is_kept_even_beside_parts_without_a_date)
{
    // A part without Date= and StartTime= has the date and start time of
    // any text; only a recording at the output's place may be its join.
    scoped_temp_dir dir;
    write_text_file("nodate.hrm", "[HRData]\n120\n121\n");
    write_text_file("notes.hrm", "remember the lights\n");
    const run_result kept = run_pulsemeld({"nodate.hrm", "-o", "notes.hrm"});
    EXPECT_EQ(kept.output,
        reading_without_date("nodate.hrm") + "\n" + adding("nodate.hrm") + not_an_earlier_join("notes.hrm") + "\n");
    EXPECT_EQ(kept.exit_status, 1);
    EXPECT_EQ(read_text_file("notes.hrm"), "remember the lights\n");
    // Its own earlier join is replaced.
    ASSERT_EQ(run_pulsemeld({"nodate.hrm", "-o", "joined.hrm"}).exit_status, 0);
    EXPECT_EQ(run_pulsemeld({"nodate.hrm", "-o", "joined.hrm"}).exit_status, 0);
}

TEST(replacing_the_output, another_format_replaces_its_output_as_any_writer_does)
{
    // What stands at the place of an output in another format is replaced
    // whatever it is.
    scoped_temp_dir dir;
    write_text_file("a.hrm", hrm_text({"20030301", "8:00:00.0"}));
    write_text_file("ride.CSV", "a workout of another day\n");
    const run_result result = run_pulsemeld({"a.hrm", "-o", "ride.CSV"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_text_file("ride.CSV").rfind("time,elapsed_s,lap,heart_rate_bpm", 0), 0u);
}

TEST(replacing_the_output, keeps_the_permissions_of_what_it_replaces)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits; windows_test keeps their attributes";
#else
    scoped_temp_dir dir;
    write_text_file("a.hrm", hrm_text({"20030301", "8:00:00.0"}));
    const std::string earlier = "[Params]\nDate=20030301\nStartTime=8:00:00.0\n";
    struct mode_case {
        const char* what;
        mode_t mode;
        bool through_link; // total.hrm is a link to the earlier join
    };
    const mode_case cases[] = {
        {"a file only its owner reads", 0600, false},
        {"a file its group reads", 0640, false},
        {"a file everybody writes", 0666, false},
        {"a link gives the new file its target's permissions", 0604, true},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* target = c.through_link ? "earlier.kept" : "total.hrm";
        write_text_file(target, earlier);
        ASSERT_EQ(chmod(target, c.mode), 0);
        if (c.through_link)
            fs::create_symlink("earlier.kept", "total.hrm");
        ASSERT_EQ(run_pulsemeld({"a.hrm"}).exit_status, 0);
        struct stat status { };
        ASSERT_EQ(lstat("total.hrm", &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, c.mode);
        if (c.through_link) {
            EXPECT_EQ(read_text_file("earlier.kept"), earlier);
            fs::remove("earlier.kept");
        }
        fs::remove("total.hrm");
    }
#endif
}

// ---------------------------------------------------------------------------
// The lap table's limit of 1024 laps

TEST(lap_limit, laps_past_the_table_are_left_out_with_one_warning)
{
    struct lap_case {
        const char* what;
        std::vector<int> laps; // of each input, in date order
        bool warned;
    };
    const lap_case cases[] = {
        // 1000 laps, a marker and 23 laps fill the table exactly.
        {"the table filled exactly", {1000, 23}, false},
        // The second input fills the table and loses 7 laps; the third
        // loses its marker and its laps without a second warning.
        {"the table overflows twice", {1000, 30, 5}, true},
    };
    for (const lap_case& c : cases) {
        SCOPED_TRACE(c.what);
        scoped_temp_dir dir;
        std::vector<std::string> arguments;
        std::vector<test_recording> inputs;
        std::string readings;
        std::string addings;
        for (std::size_t i = 0; i < c.laps.size(); ++i) {
            const std::string name = "in" + std::to_string(i) + ".hrm";
            inputs.push_back({"2003030" + std::to_string(i + 1), "8:00:00.0", 2, 3, c.laps[i]});
            write_text_file(name, hrm_text(inputs.back()));
            arguments.push_back(name);
            readings += reading(name, inputs.back().date, inputs.back().start);
            addings += adding(name) + (c.warned && i == 1 ? lap_warning : "");
        }

        const run_result result = run_pulsemeld(arguments);
        EXPECT_EQ(result.output, readings + "\n" + addings + writing + "\n");
        EXPECT_EQ(result.exit_status, 0);

        const std::unique_ptr<recording> total = read_record("total.hrm");
        EXPECT_EQ(total->lap_count, max_laps);
        EXPECT_STREQ(total->laps[1000].note, "FILES MERGED HERE!");
        EXPECT_EQ(total->laps[1000].time, length_of(inputs[0]));
        // The last lap kept is the second input's 23rd, moved on.
        EXPECT_STREQ(total->laps[1023].note, "lap 23");
        EXPECT_EQ(total->laps[1023].time, length_of(inputs[0]) + 23);
        // Everything but laps is joined in full.
        EXPECT_EQ(sample_count(*total), 3 * static_cast<int>(inputs.size()));
        EXPECT_EQ(total->params.length, length_of(inputs[0]) * static_cast<int>(inputs.size()));
    }
}

// ---------------------------------------------------------------------------
// The real recordings, when they are at hand

const fs::path recordings_dir = fs::path(PULSEMELD_SOURCE_DIR) / ".." / "shared" / "recordings";

// In order of date and start time.
const named_recording real_recordings[] = {
    {"ride-20021120-a.hrm", "20021120", "13:10:42.0"},
    {"ride-20021120-b.hrm", "20021120", "14:07:44.0"},
    {"run-20021225.hrm", "20021225", "10:21:04.0"},
    {"run-20030413.hrm", "20030413", "9:16:56.0"},
    {"run-20040426.hrm", "20040426", "11:09:37.0"},
    {"run-20040912.hrm", "20040912", "7:26:07.0"},
    {"ride-20041109.hrm", "20041109", "17:56:42.0"},
    {"ride-20050416.hrm", "20050416", "9:56:32.0"},
    {"session-20050417.hrm", "20050417", "8:59:03.0"},
};

// What a join of all of them says of each, in the same order: their series
// differ (the joined data has speed, cadence and altitude), and so do their
// units and intervals; the first is imperial at 15 s, so every later one is
// converted and those at 5 and 30 s are resampled.
std::string lacks(const std::string& name, const std::string& kinds)
{
    return "\n! WARNING: \"" + name + "\" has no " + kinds + " data; those columns read 0";
}

std::string resampled(const std::string& name, int interval, int joined_interval = 15)
{
    return "\n! WARNING: \"" + name + "\" has Interval=" + std::to_string(interval)
        + ", its samples are resampled to Interval=" + std::to_string(joined_interval);
}

std::string converted(const std::string& name, const std::string& smode)
{
    return "\n! WARNING: \"" + name + "\" uses other units (SMode=" + smode + "), its values are converted";
}

const std::string real_warnings[] = {
    lacks("ride-20021120-a.hrm", "cadence"),
    lacks("ride-20021120-b.hrm", "cadence") + converted("ride-20021120-b.hrm", "10100010"),
    lacks("run-20021225.hrm", "speed, cadence") + converted("run-20021225.hrm", "00100010"),
    // The runs with heart rate alone (and laps and trip without speeds or
    // heights) are converted, but nothing in them changes, so nothing is
    // said of their units.
    lacks("run-20030413.hrm", "speed, cadence, altitude") + resampled("run-20030413.hrm", 5),
    lacks("run-20040426.hrm", "speed, cadence, altitude") + resampled("run-20040426.hrm", 30),
    lacks("run-20040912.hrm", "speed, cadence, altitude") + resampled("run-20040912.hrm", 5),
    resampled("ride-20041109.hrm", 5) + converted("ride-20041109.hrm", "111000100"),
    lacks("ride-20050416.hrm", "cadence") + resampled("ride-20050416.hrm", 5)
        + converted("ride-20050416.hrm", "101000100"),
    lacks("session-20050417.hrm", "speed, cadence") + resampled("session-20050417.hrm", 5)
        + converted("session-20050417.hrm", "001000100"),
};

// The figures a join must give, worked out here apart from the tool's own
// arithmetic: 1 mi = 1.609344 km and 1 ft = 0.3048 m, rounded half away from
// zero, and a part seen at another interval.
int in_miles(int tenths_of_km)
{
    return static_cast<int>(std::lround(tenths_of_km / 1.609344));
}

int in_feet(int metres)
{
    return static_cast<int>(std::lround(metres / 0.3048));
}

// Where a lap keeps its speed and altitude: the 4th and 6th values of its
// second row, which follows the four values of its first.
constexpr int lap_speed = 4 + 3;
constexpr int lap_altitude = 4 + 5;

std::size_t column_of(const smode_info& smode, column_kind kind)
{
    return static_cast<std::size_t>(column_index(smode, kind));
}

// Samples taken every from seconds, as seen every to seconds: each new sample
// holds the last one taken at or before its time, and the last new sample is
// the first at or after the end of the old ones.
std::vector<sample_values> seen_at(const std::vector<sample_values>& samples, int from, int to)
{
    std::vector<sample_values> seen;
    const long long count = (static_cast<long long>(samples.size()) * from + to - 1) / to;
    for (long long j = 0; j < count; ++j)
        seen.push_back(samples[static_cast<std::size_t>(j * to / from)]);
    return seen;
}

class real_recordings_test : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::is_directory(recordings_dir))
            GTEST_SKIP() << "no real recordings at " << recordings_dir;
    }

    // Copies the recordings (and their README) into the working directory,
    // with CR LF line ends if asked.
    static void copy_recordings(bool crlf)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(recordings_dir)) {
            const std::string text = read_text_file(entry.path());
            write_text_file(entry.path().filename(), crlf ? with_crlf(text) : text);
        }
    }

    static std::string joined_output(const std::vector<const named_recording*>& read_order)
    {
        std::string expected;
        for (const named_recording* r : read_order)
            expected += reading(r->name, r->date, r->start);
        expected += "\n";
        for (std::size_t i = 0; i < std::size(real_recordings); ++i)
            expected += adding(real_recordings[i].name) + real_warnings[i];
        return expected + writing + "\n";
    }

    // The inputs, read with the tool's reader, in order of date, each later
    // one brought by the figures below to the first one's interval and to
    // its imperial units, as the join must bring it.
    static recording_list read_inputs_as_joined()
    {
        recording_list inputs;
        for (const named_recording& r : real_recordings)
            inputs.push_back(read_record(r.name));
        const int first_interval = inputs.front()->params.interval;
        for (std::size_t i = 1; i < inputs.size(); ++i)
            bring_to(*inputs[i], first_interval);
        return inputs;
    }

    // Every later recording is metric; its speeds and altitudes become
    // imperial, in its samples (by its own SMode) and its laps.
    static void bring_to(recording& part, int interval)
    {
        const smode_info own = read_smode(part.params.smode);
        ASSERT_EQ(own.units, '0');
        sample_list at_interval;
        for (const sample_values& values : seen_at(samples_of(part), part.params.interval, interval)) {
            sample_values converted = values;
            if (has_column(own, speed))
                converted[column_of(own, speed)] = in_miles(values[column_of(own, speed)]);
            if (has_column(own, altitude))
                converted[column_of(own, altitude)] = in_feet(values[column_of(own, altitude)]);
            at_interval.append(converted.data());
        }
        part.hrdata = std::move(at_interval);
        for (int k = 0; k < part.lap_count; ++k) {
            int* values = part.laps[k].values;
            values[lap_speed] = in_miles(values[lap_speed]);
            values[lap_altitude] = in_feet(values[lap_altitude]);
        }
    }

    scoped_temp_dir dir;
};

std::vector<int> values_of(const int* first, std::size_t count)
{
    return std::vector<int>(first, first + count);
}

// Each input's laps follow, moved on by the lengths before them, with a
// marker lap at every join.
void expect_laps_joined(const recording& total, const recording_list& inputs)
{
    int position = 0;
    int length = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i]->path);
        if (i > 0) {
            EXPECT_STREQ(total.laps[position].note, "FILES MERGED HERE!");
            EXPECT_EQ(total.laps[position].time, length);
            EXPECT_EQ(values_of(total.laps[position].values, lap_value_count), std::vector<int>(lap_value_count, 0));
            ++position;
        }
        for (int k = 0; k < inputs[i]->lap_count; ++k, ++position) {
            const lap& own = inputs[i]->laps[k];
            EXPECT_EQ(total.laps[position].time, own.time + length);
            EXPECT_EQ(values_of(total.laps[position].values, lap_value_count), values_of(own.values, lap_value_count));
            EXPECT_STREQ(total.laps[position].note, own.note);
        }
        length += inputs[i]->params.length;
    }
    EXPECT_EQ(total.lap_count, position);
    EXPECT_EQ(total.params.length, length);
}

// Summary rows of totals are summed; the four-value rows of limits are the
// first input's.
void expect_summaries_joined(const recording& total, const recording_list& inputs)
{
    const recording& first = *inputs.front();
    for (int index = 0; index < summary123_count; ++index) {
        const bool limit_row = (index >= 6 && index < 10) || (index >= 16 && index < 20) || (index >= 26 && index < 30);
        int expected = first.summary123[index];
        for (std::size_t i = 1; i < inputs.size() && !limit_row; ++i)
            expected += inputs[i]->summary123[index];
        EXPECT_EQ(total.summary123[index], expected) << "summary123[" << index << "]";
    }
    for (int index = 0; index < summary_th_count; ++index) {
        const bool limit_row = index >= 6 && index < 10;
        int expected = first.summary_th[index];
        for (std::size_t i = 1; i < inputs.size() && !limit_row; ++i)
            expected += inputs[i]->summary_th[index];
        EXPECT_EQ(total.summary_th[index], expected) << "summary_th[" << index << "]";
    }
    EXPECT_EQ(values_of(total.hrzones, hrzone_count), values_of(first.hrzones, hrzone_count));
}

// Every input's samples follow in turn, each value in the joined column of
// its kind; kinds an input lacks read 0.
void expect_samples_joined(const recording& total, const recording_list& inputs)
{
    int samples = 0;
    for (const auto& input : inputs)
        samples += sample_count(*input);
    ASSERT_EQ(sample_count(total), samples);
    const smode_info joined = read_smode(total.params.smode);
    ASSERT_TRUE(joined.known);
    ASSERT_EQ(total.hrd_cols, column_count(joined));
    auto joined_sample = total.hrdata.begin();
    for (const auto& input : inputs) {
        const smode_info own = read_smode(input->params.smode);
        for (const sample& own_sample : input->hrdata) {
            std::vector<int> expected(total.hrd_cols, 0);
            expected[0] = own_sample.col[0];
            for (const column_kind kind : column_kinds) {
                if (has_column(own, kind))
                    expected[column_of(joined, kind)] = own_sample.col[column_index(own, kind)];
            }
            ASSERT_EQ(values_of((*joined_sample).col, total.hrd_cols), expected) << input->path;
            ++joined_sample;
        }
    }
}

TEST_F(real_recordings_test, named_in_reverse_order_are_read_so_and_joined_by_date)
{
    copy_recordings(false);
    std::vector<std::string> arguments;
    std::vector<const named_recording*> read_order;
    for (auto r = std::rbegin(real_recordings); r != std::rend(real_recordings); ++r) {
        arguments.push_back(r->name);
        read_order.push_back(&*r);
    }
    const run_result result = run_pulsemeld(arguments);
    EXPECT_EQ(result.output, joined_output(read_order));
    EXPECT_EQ(result.exit_status, 0);
}

TEST_F(real_recordings_test, found_by_star_are_read_in_byte_order_and_joined_by_date)
{
    copy_recordings(false);
    std::vector<const named_recording*> read_order;
    for (const named_recording& r : real_recordings)
        read_order.push_back(&r);
    std::sort(read_order.begin(), read_order.end(),
        [](const named_recording* a, const named_recording* b) { return a->name < b->name; });

    const run_result result = run_pulsemeld({"*"});
    EXPECT_EQ(result.output, joined_output(read_order));
    EXPECT_EQ(result.exit_status, 0);
}

TEST_F(real_recordings_test, the_joined_recording_holds_every_input_in_full)
{
    copy_recordings(false);
    ASSERT_EQ(run_pulsemeld({"*"}).exit_status, 0);
    const recording_list inputs = read_inputs_as_joined();
    const std::unique_ptr<recording> total = read_record("total.hrm");

    EXPECT_STREQ(total->params.date_str, inputs.front()->params.date_str);
    EXPECT_STREQ(total->params.starttime_str, inputs.front()->params.starttime_str);
    expect_laps_joined(*total, inputs);
    expect_summaries_joined(*total, inputs);
    // The trips in imperial units (0.1 mi, ft, s, ft, ft, 0.1 mph, 0.1 mph,
    // mi) of the six that have one, converted by hand:
    //   ride-20021120-a: 130, 500, 3082, 805, 910, 1968, 8560, 617
    //   ride-20021120-b: 186, 787, 4414, 830, 984, 1993, 8689, 636
    //   run-20021225: 0, 66, 2544, 305, 331, 0, 0, 746
    //   ride-20041109: 124, 164, 4286, 1873, 1923, 1790, 7541, 288
    //   ride-20050416: 694, 4117, 18598, 906, 1322, 1959, 8769, 69
    //   session-20050417: 0, 1033, 8941, 610, 932, 0, 298, 69
    // Distance, ascent and time summed, the maxima and the odometer the
    // largest, the averages weighted by the times, whose sum is 41865.
    EXPECT_EQ(values_of(total->trip, trip_count), (std::vector<int>{1134, 6667, 41865, 889, 1923, 1408, 8769, 746}));
    expect_samples_joined(*total, inputs);
}

// The values of a column of every sample.
std::vector<int> column_values(const recording& record, int column, std::size_t first, std::size_t count)
{
    std::vector<int> values;
    for (const sample& s : record.hrdata)
        values.push_back(s.col[column]);
    return std::vector<int>(values.begin() + static_cast<std::ptrdiff_t>(first),
        values.begin() + static_cast<std::ptrdiff_t>(first + count));
}

TEST_F(real_recordings_test, the_second_part_of_a_ride_in_other_units_is_converted_to_the_firsts)
{
    copy_recordings(false);
    const run_result result = run_pulsemeld({"ride-20021120-a.hrm", "ride-20021120-b.hrm"});
    EXPECT_EQ(result.output,
        reading("ride-20021120-a.hrm", "20021120", "13:10:42.0")
            + reading("ride-20021120-b.hrm", "20021120", "14:07:44.0") + "\n" + adding("ride-20021120-a.hrm")
            + adding("ride-20021120-b.hrm") + converted("ride-20021120-b.hrm", "10100010") + writing + "\n");
    EXPECT_EQ(result.exit_status, 0);
    const std::unique_ptr<recording> a = read_record("ride-20021120-a.hrm");
    const std::unique_ptr<recording> b = read_record("ride-20021120-b.hrm");
    const std::unique_ptr<recording> total = read_record("total.hrm");
    EXPECT_STREQ(total->params.smode, "10100011");

    // Heart rate as it was; every speed from 0.1 km/h to 0.1 mph and every
    // altitude from m to ft: 42 -> 26.1, 240 -> 787.4.
    const std::size_t offset = sample_count(*a);
    const std::size_t count = sample_count(*b);
    ASSERT_EQ(sample_count(*total), offset + count);
    EXPECT_EQ(column_values(*total, 0, offset, count), column_values(*b, 0, 0, count));
    std::vector<int> speeds = column_values(*b, 1, 0, count);
    std::vector<int> altitudes = column_values(*b, 2, 0, count);
    EXPECT_EQ(speeds[0], 42);
    EXPECT_EQ(altitudes[0], 240);
    for (int& speed : speeds)
        speed = in_miles(speed);
    for (int& altitude : altitudes)
        altitude = in_feet(altitude);
    EXPECT_EQ(speeds[0], 26);
    EXPECT_EQ(altitudes[0], 787);
    EXPECT_EQ(column_values(*total, 1, offset, count), speeds);
    EXPECT_EQ(column_values(*total, 2, offset, count), altitudes);

    // b's trip in imperial units: 186, 787, 4414, 830, 984, 1993, 8689, 636.
    // Distance, ascent and time summed; the averages weighted by the times
    // 3082 and 4414: (805 * 3082 + 830 * 4414) / 7496 = 819.7 and (1968 *
    // 3082 + 1993 * 4414) / 7496 = 1982.7.
    EXPECT_EQ(values_of(total->trip, trip_count), (std::vector<int>{316, 1287, 7496, 819, 984, 1982, 8689, 636}));
}

TEST_F(real_recordings_test, runs_at_5_and_30_s_are_resampled_to_the_15_s_of_the_first)
{
    copy_recordings(false);
    const run_result result = run_pulsemeld({"run-20030413.hrm", "run-20040426.hrm", "run-20021225.hrm"});
    EXPECT_EQ(result.output,
        reading("run-20030413.hrm", "20030413", "9:16:56.0") + reading("run-20040426.hrm", "20040426", "11:09:37.0")
            + reading("run-20021225.hrm", "20021225", "10:21:04.0") + "\n" + adding("run-20021225.hrm")
            + adding("run-20030413.hrm") + lacks("run-20030413.hrm", "altitude") + resampled("run-20030413.hrm", 5)
            + adding("run-20040426.hrm") + lacks("run-20040426.hrm", "altitude") + resampled("run-20040426.hrm", 30)
            + writing + "\n");
    EXPECT_EQ(result.exit_status, 0);
    recording_list inputs;
    for (const char* name : {"run-20021225.hrm", "run-20030413.hrm", "run-20040426.hrm"})
        inputs.push_back(read_record(name));
    const std::unique_ptr<recording> total = read_record("total.hrm");
    EXPECT_EQ(total->params.interval, 15);

    // Heart rate at 15 s: the first run as it is, of the 5 s run every third
    // sample, of the 30 s run every sample twice.
    std::vector<int> expected = column_values(*inputs[0], 0, 0, sample_count(*inputs[0]));
    const std::vector<int> at_5 = column_values(*inputs[1], 0, 0, sample_count(*inputs[1]));
    for (std::size_t j = 0; j < (at_5.size() + 2) / 3; ++j)
        expected.push_back(at_5[3 * j]);
    for (const int heart_rate : column_values(*inputs[2], 0, 0, sample_count(*inputs[2]))) {
        expected.push_back(heart_rate);
        expected.push_back(heart_rate);
    }
    EXPECT_EQ(column_values(*total, 0, 0, sample_count(*total)), expected);
    // Lengths and lap times stay.
    expect_laps_joined(*total, inputs);
}

TEST_F(real_recordings_test, rides_with_other_series_are_joined_by_kind)
{
    copy_recordings(false);
    const run_result result = run_pulsemeld({"ride-20050416.hrm", "ride-20041109.hrm"});
    EXPECT_EQ(result.output,
        reading("ride-20050416.hrm", "20050416", "9:56:32.0") + reading("ride-20041109.hrm", "20041109", "17:56:42.0")
            + "\n" + adding("ride-20041109.hrm") + adding("ride-20050416.hrm") + lacks("ride-20050416.hrm", "cadence")
            + writing + "\n");
    recording_list inputs;
    inputs.push_back(read_record("ride-20041109.hrm"));
    inputs.push_back(read_record("ride-20050416.hrm"));
    const std::unique_ptr<recording> total = read_record("total.hrm");
    EXPECT_STREQ(total->params.smode, "111000100");
    expect_samples_joined(*total, inputs);
}

TEST_F(real_recordings_test, crlf_copies_give_a_byte_identical_total)
{
    copy_recordings(false);
    ASSERT_EQ(run_pulsemeld({"*"}).exit_status, 0);
    const std::string lf_total = read_written_file("total.hrm");

    copy_recordings(true);
    const run_result crlf_run = run_pulsemeld({"*"});
    EXPECT_EQ(crlf_run.exit_status, 0);
    EXPECT_EQ(read_written_file("total.hrm"), lf_total);
}

} // namespace
