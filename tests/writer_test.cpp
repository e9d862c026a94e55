// The HRM writer: the whole file for a fresh and a filled record, the sample
// formats, a round trip through the reader, and a write that fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "hrm_writer.h"
#include "recording.h"
#include "test_helpers.h"
#include "worker_threads.h"
#include "write_recording.h"

namespace {

const char fresh_file[] =
    "[Params]\n"
    "Version=0\n"
    "Monitor=0\n"
    "SMode=\n"
    "Date=\n"
    "StartTime=\n"
    "Length=0:00:00.0\n"
    "Interval=0\n"
    "Upper1=0\n"
    "Lower1=0\n"
    "Upper2=0\n"
    "Lower2=0\n"
    "Upper3=0\n"
    "Lower3=0\n"
    "Timer1=\n"
    "Timer2=\n"
    "Timer3=\n"
    "ActiveLimit=0\n"
    "MaxHR=0\n"
    "RestHR=0\n"
    "StartDelay=0\n"
    "VO2max=0\n"
    "Weight=0\n"
    "\n"
    "[Note]\n"
    "\n"
    "[IntTimes]\n"
    "\n"
    "[ExtraData]\n"
    "\n"
    "[Summary-123]\n"
    "0\t0\t0\t0\t0\t0\n"
    "0\t0\t0\t0\n"
    "0\t0\t0\t0\t0\t0\n"
    "0\t0\t0\t0\n"
    "0\t0\t0\t0\t0\t0\n"
    "0\t0\t0\t0\n"
    "0\t0\n"
    "\n"
    "[Summary-TH]\n"
    "0\t0\t0\t0\t0\t0\n"
    "0\t0\t0\t0\n"
    "0\t0\n"
    "\n"
    "[HRZones]\n"
    "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
    "\n"
    "[SwapTimes]\n"
    "\n"
    "[Trip]\n"
    "0\n0\n0\n0\n0\n0\n0\n0\n"
    "\n"
    "[HRData]\n"
    "\n";

// The file of filled_record(): every value distinct, so that a value in the
// wrong place shows.
const char filled_file[] =
    "[Params]\n"
    "Version=106\n"
    "Monitor=12\n"
    "SMode=111000100\n"
    "Date=20240315\n"
    "StartTime=7:05:09.0\n"
    "Length=1:01:02.3\n"
    "Interval=5\n"
    "Upper1=150\n"
    "Lower1=120\n"
    "Upper2=160\n"
    "Lower2=130\n"
    "Upper3=170\n"
    "Lower3=140\n"
    "Timer1=0:00:00.0\n"
    "Timer2=0:10:00.0\n"
    "Timer3=1:00:00.0\n"
    "ActiveLimit=1\n"
    "MaxHR=190\n"
    "RestHR=48\n"
    "StartDelay=300\n"
    "VO2max=55\n"
    "Weight=-70\n"
    "\n"
    "[Note]\n"
    "Easy ride, windy\n"
    "\n"
    "[IntTimes]\n"
    "0:01:02.3\t1\t2\t3\t4\n"
    "5\t6\t7\t8\t9\t10\n"
    "11\t12\t13\t14\t15\n"
    "16\t17\t18\t19\t20\t21\n"
    "22\t23\t24\t25\t26\t27\n"
    "1:00:00.0\t101\t102\t103\t104\n"
    "105\t106\t107\t108\t109\t110\n"
    "111\t112\t113\t114\t115\n"
    "116\t117\t118\t119\t120\t121\n"
    "122\t123\t124\t125\t126\t127\n"
    "\n"
    "[IntNotes]\n"
    "2\tClimb\tsteep\n"
    "\n"
    "[ExtraData]\n"
    "\n"
    "[Summary-123]\n"
    "1\t2\t3\t4\t5\t6\n"
    "7\t8\t9\t10\n"
    "11\t12\t13\t14\t15\t16\n"
    "17\t18\t19\t20\n"
    "21\t22\t23\t24\t25\t26\n"
    "27\t28\t29\t30\n"
    "31\t32\n"
    "\n"
    "[Summary-TH]\n"
    "-1\t-2\t-3\t-4\t-5\t-6\n"
    "-7\t-8\t-9\t-10\n"
    "-11\t-12\n"
    "\n"
    "[HRZones]\n"
    "200\n201\n202\n203\n204\n205\n206\n207\n208\n209\n210\n"
    "\n"
    "[SwapTimes]\n"
    "\n"
    "[Trip]\n"
    "301\n302\n303\n304\n305\n306\n307\n308\n"
    "\n"
    "[HRData]\n"
    "1\t2\t3\n"
    "-2147483648\t0\t2147483647\n"
    "\n";

// Fills every field the writer puts in the file. Length and lap times are in tenths of a second:
// 36623 is 3662.3 s, written "1:01:02.3"; 623 gives "0:01:02.3" and 36000 gives "1:00:00.0". Lap
// values count 1, 2, … after the time, so the expected file shows 1 to 27 spread over five lines.
// Only the second lap has a note, so [IntNotes] holds one line with its 1-based number 2; a lap
// without a note gets no line.
void fill_record(recording& record)
{
    record.params.version_no = 106;
    record.params.monitor = 12;
    copy_text(record.params.smode, sizeof record.params.smode, "111000100");
    copy_text(record.params.date_str, sizeof record.params.date_str, "20240315");
    copy_text(record.params.starttime_str, sizeof record.params.starttime_str, "7:05:09.0");
    // 36623 tenths of a second: 3600 s + 60 s + 2.3 s, written "1:01:02.3".
    record.params.length = 36623;
    record.params.interval = 5;
    for (int i = 0; i < 3; ++i) {
        record.params.upper[i] = 150 + 10 * i;
        record.params.lower[i] = 120 + 10 * i;
    }
    copy_text(record.params.timer[0], sizeof record.params.timer[0], "0:00:00.0");
    copy_text(record.params.timer[1], sizeof record.params.timer[1], "0:10:00.0");
    copy_text(record.params.timer[2], sizeof record.params.timer[2], "1:00:00.0");
    record.params.active_limit = 1;
    record.params.max_hr = 190;
    record.params.rest_hr = 48;
    record.params.start_delay = 300;
    record.params.vo2max = 55;
    record.params.weight = -70;
    copy_text(record.note, sizeof record.note, "Easy ride, windy");
    // Two laps, only the second with a note.
    record.laps[0].time = 623;
    record.laps[1].time = 36000;
    for (int v = 0; v < lap_value_count; ++v) {
        record.laps[0].values[v] = v + 1;
        record.laps[1].values[v] = v + 101;
    }
    copy_text(record.laps[1].note, sizeof record.laps[1].note, "Climb\tsteep");
    record.lap_count = 2;
    for (int i = 0; i < summary123_count; ++i)
        record.summary123[i] = i + 1;
    for (int i = 0; i < summary_th_count; ++i)
        record.summary_th[i] = -(i + 1);
    for (int i = 0; i < hrzone_count; ++i)
        record.hrzones[i] = 200 + i;
    for (int i = 0; i < trip_count; ++i)
        record.trip[i] = 301 + i;
    // With hrd_cols at 3, only the first three columns of each sample reach [HRData], so the 4 to
    // 9 values never appear in filled_file.
    record.hrd_cols = 3;
    add_sample(record, 1, 2, 3, 4, 5, 6);
    // The lowest int is built as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int; it and 2147483647 check that the extremes are written without clipping.
    add_sample(record, -2147483647 - 1, 0, 2147483647, 9, 9, 9);
}

// Collects only the entry names one level deep into a sorted set, so a leftover temporary file or
// directory makes the set comparison fail whatever its name.
std::set<std::string> directory_entries(const std::filesystem::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// Replaces only the first occurrence. If from is absent the test fails here and the text comes
// back unchanged, so a pattern that no longer matches filled_file cannot pass quietly.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Each test gets a fresh fixture: a default recording, an empty console and a new temporary
// directory. The checks in written expect the relative name "out.hrm" to land in dir.
class writer_test : public testing::Test {
protected:
    // Writes record to "out.hrm" and returns the file; the directory then
    // holds that file alone, no temporary file beside it.
    std::string written(const recording& written_record)
    {
        EXPECT_TRUE(write_recording(written_record, "out.hrm", worker_threads(), said));
        EXPECT_EQ(directory_entries(dir.path()), std::set<std::string>{"out.hrm"});
        return read_written_file("out.hrm");
    }

    // Declared first, so it exists before the other members are built and is destroyed after them.
    scoped_temp_dir dir;
    recording record;
    // Collects the writer's messages; tests that write several times clear it between writes.
    console said;
};

TEST_F(writer_test, fresh_record_replaces_an_existing_file)
{
    // The old file is longer than the fresh output, so any 'x' left over would show that the
    // target was overwritten in place rather than replaced.
    write_text_file("out.hrm", std::string(5000, 'x'));
    // A default recording still writes the zero rows of [Summary-123], unlike a record with
    // has_summary123 set to false.
    EXPECT_EQ(written(record), fresh_file);
}

TEST_F(writer_test, filled_record_puts_every_value_in_its_place)
{
    fill_record(record);
    EXPECT_EQ(written(record), filled_file);
}

TEST_F(writer_test, summary123_without_rows_writes_the_bare_header)
{
    fill_record(record);
    // Without rows, the section keeps its header and the blank line after it; every other section
    // stays exactly as in filled_file.
    record.has_summary123 = false;
    const std::string expected = replaced(filled_file,
        "[Summary-123]\n1\t2\t3\t4\t5\t6\n7\t8\t9\t10\n11\t12\t13\t14\t15\t16\n"
        "17\t18\t19\t20\n21\t22\t23\t24\t25\t26\n27\t28\t29\t30\n31\t32\n\n",
        "[Summary-123]\n\n");
    EXPECT_EQ(written(record), expected);
}

TEST_F(writer_test, new_file_gets_the_usual_permissions)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits";
#else
    // Fixing the mask at 022 makes the expected mode definite: 0666 masked by 022 is 0644. The old
    // mask is restored right after the write, before any assertion can return early.
    const mode_t mask = umask(022);
    written(record);
    umask(mask);
    struct stat status { };
    ASSERT_EQ(stat("out.hrm", &status), 0);
    // Only the permission bits are compared; the file-type bits in st_mode are masked off.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
#endif
}

TEST_F(writer_test, sample_lines_follow_hrd_cols)
{
    struct column_case {
        int hrd_cols;
        const char* lines; // what follows "[HRData]\n"
        const char* console;
    };
    // The invalid cases send this message once per sample and write no row, so two samples give it
    // twice.
    const char* const invalid = "\nERROR: invalid hrd_cols value\n";
    const std::string twice = std::string(invalid) + invalid;
    const column_case cases[] = {
        {1, "1\n-10\n\n", ""},
        {2, "1\t2\n-10\t-20\n\n", ""},
        {3, "1\t2\t3\n-10\t-20\t-30\n\n", ""},
        {4, "1\t2\t3\t4\n-10\t-20\t-30\t-40\n\n", ""},
        {5, "1\t2\t3\t4\t5\n-10\t-20\t-30\t-40\t-50\n\n", ""},
        {6, "1\t2\t3\t4\t5\t6\n-10\t-20\t-30\t-40\t-50\t-60\n\n", ""},
        // No row has been read: no sample line, one message per sample.
        {0, "\n", twice.c_str()},
        {7, "\n", twice.c_str()},
        {-1, "\n", twice.c_str()},
    };
    // Two samples, each with six distinct values, so a case with n columns shows exactly the first
    // n of each.
    add_sample(record, 1, 2, 3, 4, 5, 6);
    add_sample(record, -10, -20, -30, -40, -50, -60);
    for (const column_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hrd_cols " << c.hrd_cols);
        record.hrd_cols = c.hrd_cols;
        said.clear();
        const std::string file = written(record);
        EXPECT_EQ(said.text(), c.console);
        // sizeof counts the terminating NUL, so dropping 2 removes it and the final blank line.
        // That leaves the file up to "[HRData]\n", and each case's lines supply the rows and the
        // closing blank line.
        EXPECT_EQ(file, std::string(fresh_file, sizeof fresh_file - 2) + c.lines);
    }
}

TEST_F(writer_test, written_file_reads_back_to_the_same_values)
{
    // Both passes write the same "out.hrm"; each reads it back before the second write replaces
    // it.
    for (const bool has_summary123 : {true, false}) {
        SCOPED_TRACE(testing::Message() << "has_summary123 " << has_summary123);
        recording original;
        fill_record(original);
        original.has_summary123 = has_summary123;
        const std::string file = written(original);

        const std::unique_ptr<recording> read_back = read_record("out.hrm");

        // The writer writes every field the file carries, so an identical
        // second file means every one of them came back.
        EXPECT_EQ(written(*read_back), file);
        EXPECT_EQ(read_back->has_summary123, has_summary123);
        EXPECT_EQ(read_back->lap_count, 2);
        EXPECT_STREQ(read_back->laps[0].note, "");
        EXPECT_STREQ(read_back->laps[1].note, "Climb\tsteep");
        // Columns beyond hrd_cols are not in the file and come back as 0.
        ASSERT_FALSE(read_back->hrdata.empty());
        const sample& first = *read_back->hrdata.begin();
        EXPECT_EQ(std::vector<int>(first.col, first.col + sample_columns), (std::vector<int>{1, 2, 3, 0, 0, 0}));
    }
}

TEST_F(writer_test, text_in_memory_is_the_file_byte_for_byte)
{
    recording filled;
    fill_record(filled);
    recording long_recording;
    // 20000 samples give output far longer than the filled record, so the comparison also covers
    // large texts.
    for (int i = 0; i < 20000; ++i)
        add_sample(long_recording, i, -i, 100000 + i, 0, 7, i % 10);
    long_recording.hrd_cols = sample_columns;
    for (const recording* source : {&record, &filled, &long_recording}) {
        // The "kept " prefix checks that write_hrm_text appends to the string rather than
        // replacing it.
        std::string text = "kept ";
        write_hrm_text(*source, text, said);
        EXPECT_EQ(text, "kept " + written(*source));
    }
}

#ifndef _WIN32
// Lowers the file-size limit for the process, with SIGXFSZ ignored, so that
// a write past the limit fails with EFBIG instead of ending the process.
class file_size_limit {
public:
    // Saves the current limits and handler first so the destructor can put both back. Only the
    // soft limit is lowered; the hard limit is copied unchanged from previous_limit.
    explicit file_size_limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_limit);
        previous_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous_limit;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Copying is deleted so the saved state is restored exactly once, by the single destructor
    // run.
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;
    // Restores the limit and then the handler, so later tests in the process write without a cap.
    ~file_size_limit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_limit);
        signal(SIGXFSZ, previous_handler);
    }

private:
    rlimit previous_limit{};
    void (*previous_handler)(int) = SIG_DFL;
};
#endif

TEST_F(writer_test, failed_write_reports_and_leaves_nothing_behind)
{
    struct failure_case {
        const char* what;
        const char* path;
        std::set<std::string> entries_after; // the working directory
        const char* reason;                  // in the same words on every platform
    };
    // A directory named total.hrm is both the second case's target and, by staying empty, proof
    // that no case wrote into it.
    std::filesystem::create_directory("total.hrm");
    const failure_case cases[] = {
        {"directory does not exist", "missing/total.hrm", {"total.hrm"}, "no such file or folder"},
        {"target is a directory the rename cannot replace", "total.hrm", {"total.hrm"}, "is a folder"},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        EXPECT_FALSE(write_recording(record, c.path, worker_threads(), said));
        // The message carries the path exactly as given and ends with the reason, with no trailing
        // newline.
        EXPECT_EQ(said.text(), std::string("\n! ERROR: Couldn't write file \"") + c.path + "\": " + c.reason);
        EXPECT_EQ(directory_entries(dir.path()), c.entries_after);
        EXPECT_TRUE(std::filesystem::is_empty("total.hrm"));
    }
}

TEST_F(writer_test, write_failing_part_way_keeps_the_old_file)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs a file-size limit (RLIMIT_FSIZE)";
#else
    const std::string old_contents = "[Params]\nVersion=106\n";
    write_text_file("total.hrm", old_contents);
    // Each line is at least 12 bytes ("0\t0\t0\t0\t0\t0\n"), so 2000 samples need at least 24000
    // bytes, well past the 4096-byte limit.
    for (int i = 0; i < 2000; ++i)
        add_sample(record, i, i, i, i, i, i);
    record.hrd_cols = 6;
    bool result = true;
    {
        // The limit lives only in this block, so the limit and handler are restored before the
        // file is read back and before any assertion runs.
        const file_size_limit limit(4096);
        result = write_recording(record, "total.hrm", worker_threads(), said);
    }
    // A cause without words of the tool's own keeps the system's.
    EXPECT_EQ(said.text(), "\n! ERROR: Couldn't write file \"total.hrm\": " + std::string(std::strerror(EFBIG)));
    EXPECT_FALSE(result);
    // The old contents surviving intact shows the failed write never changed total.hrm itself.
    EXPECT_EQ(read_text_file("total.hrm"), old_contents);
    // The set holding only total.hrm shows the partial output was removed after the failure.
    EXPECT_EQ(directory_entries(dir.path()), std::set<std::string>{"total.hrm"});
#endif
}

} // namespace
