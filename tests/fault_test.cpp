// Faults, end to end: the built tool on real files in temporary directories
// when the file system, the resources or the inputs misbehave. Each test
// states what the user sees and checks that no data was lost or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "console_messages.h"
#include "recording.h"
#include "test_helpers.h"

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UNDER_THREAD_SANITIZER 1
#endif
#endif
// Both sanitizers reserve far more address space than the memory tests
// allow.
#if defined(UNDER_ADDRESS_SANITIZER) || defined(UNDER_THREAD_SANITIZER)
#define UNDER_RESERVING_SANITIZER 1
#endif

namespace fs = std::filesystem;

namespace {

// A recording with six columns. Sample j has the power 100 + j; lap k (from
// 0) ends k + 1 tenths in and has the note "lap k+1".
struct test_recording {
    std::string date = "20230415";
    std::string start = "10:00:00.0";
    int samples = 3;
    int laps = 0;
};

// Reading a recording made by hrm_text with the default start time, and the
// default date unless another is given.
std::string reading(const std::string& name, const std::string& date = test_recording{}.date)
{
    return ::reading(name, date, test_recording{}.start);
}

std::string sample_row(int power)
{
    return "120\t250\t80\t100\t" + std::to_string(power) + "\t5\n";
}

std::string lap_rows(int k)
{
    return std::string(time_int2str(k + 1)) + "\t140\t120\t135\t150\n" + "0\t0\t0\t0\t85\t120\n" + "0\t0\t0\t0\t0\n"
        + "0\t200\t0\t250\t0\t0\n" + "0\t0\t0\t0\t0\t" + std::to_string(k) + "\n";
}

std::string hrm_text(const test_recording& r)
{
    std::string text = "[Params]\nDate=" + r.date + "\nStartTime=" + r.start
        + "\nLength=" + time_int2str(r.samples * 50) + "\nInterval=5\n\n[IntTimes]\n";
    for (int k = 0; k < r.laps; ++k)
        text += lap_rows(k);
    text += "\n[IntNotes]\n";
    for (int k = 0; k < r.laps; ++k)
        text += std::to_string(k + 1) + "\tlap " + std::to_string(k + 1) + "\n";
    text += "\n[HRData]\n";
    for (int j = 0; j < r.samples; ++j)
        text += sample_row(100 + j);
    return text + "\n";
}

// The [HRData] section, the last of the file, as the writer lays it out.
std::string hrdata_section(const std::string& text)
{
    const std::size_t start = text.find("[HRData]\n");
    return start == std::string::npos ? "" : text.substr(start);
}

// The names in the working directory, hidden ones included, sorted.
[[maybe_unused]] std::vector<std::string> directory_names()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every run of the tool here is guarded by this time limit: a run that has
// not ended by then has hung, and is killed, so that the test fails on its
// missing exit status instead of stalling.
constexpr unsigned run_time_limit_seconds = 120;

// Runs with the time limit and, when a resource is given, that resource
// limited in the child. SIGXFSZ keeps its default action, so that a tool that
// did not ignore it would be killed by a file-size limit.
run_options guarded(std::optional<int> resource = std::nullopt, unsigned long long limit = 0)
{
    run_options options;
    options.limited_resource = resource;
    options.limit = limit;
    options.ignore_sigxfsz = false;
    options.timeout_seconds = run_time_limit_seconds;
    return options;
}

run_result run_guarded(
    const std::vector<std::string>& arguments, std::optional<int> resource = std::nullopt, unsigned long long limit = 0)
{
    return run_pulsemeld(arguments, guarded(resource, limit));
}

#ifndef _WIN32
// The names of the files in the working directory that have been opened, as
// an inotify watch reports them.
class open_watch {
public:
    open_watch() : watch(inotify_init1(IN_CLOEXEC))
    {
        watching = watch >= 0 && inotify_add_watch(watch, ".", IN_OPEN) >= 0;
    }
    open_watch(const open_watch&) = delete;
    open_watch& operator=(const open_watch&) = delete;
    ~open_watch()
    {
        if (watch >= 0)
            close(watch);
    }

    bool is_watching() const { return watching; }
    // Waits until name is opened; false after the time limit.
    bool wait_for(const std::string& name)
    {
        while (opened.count(name) == 0) {
            if (!take_events(static_cast<int>(run_time_limit_seconds * 1000)))
                return false;
        }
        return true;
    }
    // Whether name has been opened by now.
    bool has_seen(const std::string& name)
    {
        while (take_events(0)) { }
        return opened.count(name) > 0;
    }

private:
    // Takes the events that wait, waiting up to wait_ms for the first;
    // false when none came.
    bool take_events(int wait_ms)
    {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, wait_ms) <= 0)
            return false;
        alignas(inotify_event) char buffer[4096];
        const ssize_t got = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0)
                opened.insert(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return got > 0;
    }

    int watch;
    bool watching = false;
    std::set<std::string> opened;
};
#endif

} // namespace

// ---------------------------------------------------------------------------
// Writing "total.hrm" fails

TEST(write_fault, a_file_size_limit_stops_the_write_and_the_old_total_hrm_is_kept)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs a file-size limit (RLIMIT_FSIZE)";
#elif defined(UNDER_THREAD_SANITIZER)
    GTEST_SKIP() << "under ThreadSanitizer the tool's own SIG_IGN for SIGXFSZ does not hold";
#else
    struct limit_case {
        const char* what;
        unsigned long long bytes;
    };
    const limit_case cases[] = {
        {"not a byte may be written", 0},
        // The result is about 600 kB: the write stops part-way.
        {"the write stops part-way", 100000},
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(c.what);
        scoped_temp_dir dir;
        const std::string input = hrm_text({"20230415", "10:00:00.0", 20000, 0});
        write_text_file("a.hrm", input);
        // An earlier join of a.hrm, which the run may replace.
        const std::string old_total = "[Params]\nDate=20230415\nStartTime=10:00:00.0\n";
        write_text_file("total.hrm", old_total);

        const run_result result = run_guarded({"a.hrm"}, RLIMIT_FSIZE, c.bytes);
        EXPECT_EQ(result.output,
            reading("a.hrm") + "\n" + adding("a.hrm") + writing + write_error_of("total.hrm", std::strerror(EFBIG))
                + "\n");
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(read_text_file("total.hrm"), old_total);
        EXPECT_EQ(read_text_file("a.hrm"), input);
        // The half-written temporary file is gone.
        EXPECT_EQ(directory_names(), (std::vector<std::string>{"a.hrm", "total.hrm"}));
    }
#endif
}

// ---------------------------------------------------------------------------
// The console cannot be written

const char console_error[] = "pulsemeld: couldn't write to standard output\n";

// Runs with standard output sent to target (a file at path) and standard
// error collected.
run_result run_with_console(
    const std::vector<std::string>& arguments, output_target target, const std::string& path = "")
{
    run_options options = guarded();
    options.standard_output = target;
    options.output_path = path;
    return run_pulsemeld(arguments, options);
}

// The run does all its work whatever becomes of its console lines; only the
// exit status and a line on standard error tell that they were lost.
TEST(console_fault, a_console_that_cannot_be_written_still_gets_total_hrm_and_exit_status_1)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    struct console_case {
        const char* what;
        output_target target;
        const char* path;
        bool total_writable;
        int exit_status;
        const char* errors;
    };
    // total.hrm fails where it is read-only: a file-size limit would stop
    // the console file too.
    const console_case cases[] = {
        {"a console that works", output_target::file, "console.txt", true, 0, ""},
        {"a console that works, total.hrm fails", output_target::file, "console.txt", false, 1, ""},
        {"a full device", output_target::file, "/dev/full", true, 1, console_error},
        {"a closed pipe", output_target::closed_pipe, "", true, 1, console_error},
        // The files the run opens must not take the closed descriptor's place.
        {"standard output closed", output_target::closed, "", true, 1, console_error},
        {"a full device, total.hrm fails", output_target::file, "/dev/full", false, 1, console_error},
    };
    // Enough files with long names that the console lines fill the output
    // buffer and are written before total.hrm is; one a minute.
    std::vector<test_recording> recordings;
    std::vector<std::string> names;
    std::string console;
    for (int i = 0; i < 40; ++i) {
        recordings.push_back({"20230415", time_int2str(360000 + i * 600), 3, 1});
        names.push_back(std::string(200, 'a') + std::to_string(1000 + i) + ".hrm");
        console += ::reading(names.back(), recordings.back().date, recordings.back().start);
    }
    console += "\n";
    for (const std::string& name : names)
        console += adding(name);
    console += writing;
    const auto write_inputs = [&] {
        for (std::size_t i = 0; i < names.size(); ++i)
            write_text_file(names[i], hrm_text(recordings[i]));
    };
    // The join the tool makes with a console that works.
    std::string expected_total;
    {
        scoped_temp_dir dir;
        write_inputs();
        ASSERT_EQ(run_guarded({"*.hrm"}).exit_status, 0);
        expected_total = read_text_file("total.hrm");
    }
    for (const console_case& c : cases) {
        SCOPED_TRACE(c.what);
        scoped_temp_dir dir;
        write_inputs();
        // An earlier join of these recordings, which the run may replace.
        const std::string old_total = "[Params]\nDate=20230415\nStartTime=10:00:00.0\n";
        write_text_file("total.hrm", old_total);
        if (!c.total_writable) {
            ASSERT_EQ(chmod("total.hrm", 0444), 0);
        }

        const run_result result = run_with_console({"*.hrm"}, c.target, c.path);
        EXPECT_EQ(result.output, c.errors);
        EXPECT_EQ(result.exit_status, c.exit_status);
        EXPECT_EQ(read_text_file("total.hrm"), c.total_writable ? expected_total : old_total);
        if (std::string(c.path) == "console.txt") {
            EXPECT_EQ(read_text_file("console.txt"),
                console + (c.total_writable ? "" : write_error_of("total.hrm", "it is read-only")) + "\n");
        }
    }
}

// A write to the console that fails in the middle of a run, when writing
// works again afterwards (a pipe that is full for a while and whose writer
// does not wait), still ends the run with status 1 and the message: the
// lines that were lost stay lost.
TEST(console_fault, a_write_that_fails_in_the_middle_of_a_run_still_ends_in_status_1)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs a pipe that does not block and inotify";
#else
    scoped_temp_dir dir;
    // The Reading lines of the first 400 files (about 100 kB) fill the pipe
    // long before anyone reads it, and as its writer does not wait, some are
    // lost. Once the run opens the large file after them, the pipe's writer
    // is made to wait, and every line from then on arrives. The run's last
    // line comes after it has opened every input: a run that got that far
    // before its writer waited shows nothing, and is run again.
    std::vector<std::string> names;
    for (int i = 0; i < 500; ++i) {
        names.push_back(std::string(200, 'a') + std::to_string(1000 + i) + ".hrm");
        const int samples = i == 400 ? 300000 : 1;
        write_text_file(names.back(), hrm_text({"20230415", time_int2str(360000 + i * 600), samples, 0}));
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        fs::remove("total.hrm");
        int pipe_ends[2];
        ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
        ASSERT_EQ(fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK), 0);
        open_watch watch;
        ASSERT_TRUE(watch.is_watching());

        run_options options = guarded();
        options.threads = "1";
        options.standard_output = output_target::descriptor;
        options.output_descriptor = pipe_ends[1];
        const started_run run = start_pulsemeld({"*.hrm"}, options);
        const bool opened = watch.wait_for(names[400]);
        // The run shares the pipe's end and the way it writes.
        EXPECT_EQ(fcntl(pipe_ends[1], F_SETFL, 0), 0);
        close(pipe_ends[1]);
        const bool too_late = watch.has_seen(names.back());
        std::string console;
        std::thread reader([&] {
            char buffer[65536];
            for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
                if (got > 0)
                    console.append(buffer, static_cast<std::size_t>(got));
                else if (errno != EINTR)
                    break;
            }
        });
        const run_result result = finish_program(run);
        reader.join();
        close(pipe_ends[0]);
        ASSERT_TRUE(opened);
        if (too_late)
            continue;

        EXPECT_EQ(result.output, console_error);
        EXPECT_EQ(result.exit_status, 1);
        // Writing worked again: the last line of the run arrived.
        const std::string last_line = writing + "\n";
        ASSERT_GE(console.size(), last_line.size());
        EXPECT_EQ(console.substr(console.size() - last_line.size()), last_line);
        EXPECT_NE(read_text_file("total.hrm").find("FILES MERGED HERE!"), std::string::npos);
        return;
    }
    GTEST_SKIP() << "every run had opened all its inputs before its console's writer could be made to wait";
#endif
}

TEST(console_fault, help_to_a_console_that_cannot_be_written_exits_with_status_1)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (const output_target target : {output_target::file, output_target::closed_pipe}) {
        SCOPED_TRACE(target == output_target::file ? "a full device" : "a closed pipe");
        scoped_temp_dir dir;
        const run_result result = run_with_console({"-h"}, target, "/dev/full");
        EXPECT_EQ(result.output, console_error);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(directory_names(), std::vector<std::string>{});
    }
}

// ---------------------------------------------------------------------------
// Inputs that vanish or hold no recording

TEST(input_fault, a_file_removed_between_search_and_reading_is_reported_and_nothing_written)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs inotify to remove the file at the right moment";
#else
    scoped_temp_dir dir;
    // Reading a large a.hrm leaves the time to remove b.hrm, which the search
    // has already found, before the tool comes to open it.
    const std::string input = hrm_text({"20230415", "10:00:00.0", 300000, 0});
    write_text_file("a.hrm", input);
    write_text_file("b.hrm", hrm_text({"20230416", "10:00:00.0", 3, 0}));
    open_watch watch;
    ASSERT_TRUE(watch.is_watching());

    // On one thread, so that b.hrm is opened only once a.hrm is read.
    run_options one_thread = guarded();
    one_thread.threads = "1";
    const started_run run = start_pulsemeld({"*.hrm"}, one_thread);
    const bool opened = watch.wait_for("a.hrm");
    fs::remove("b.hrm");
    const run_result result = finish_program(run);
    ASSERT_TRUE(opened);
    if (result.output.find(reading("b.hrm", "20230416")) != std::string::npos)
        GTEST_SKIP() << "b.hrm was read before it could be removed";

    // A join without b.hrm would look whole and is not: nothing is written.
    EXPECT_EQ(result.output, reading("a.hrm") + cannot_open("b.hrm") + "\n" + not_every_input("total.hrm") + "\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(fs::exists("total.hrm"));
#endif
}

TEST(input_fault, a_file_that_fails_to_read_is_reported_and_nothing_written)
{
#ifndef __linux__
    GTEST_SKIP() << "needs /proc/self/mem, a regular file whose reading fails";
#else
    scoped_temp_dir dir;
    const std::string input = hrm_text({});
    write_text_file("a.hrm", input);
    // The tool's own memory from address 0, which is never mapped.
    fs::create_symlink("/proc/self/mem", "mem.hrm");
    const run_result result = run_pulsemeld({"a.hrm", "mem.hrm"}, guarded());
    EXPECT_EQ(result.output,
        reading("a.hrm") + reading_without_date("mem.hrm") + cannot_read("mem.hrm") + "\n"
            + not_every_input("total.hrm") + "\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(fs::exists("total.hrm"));
#endif
}

TEST(input_fault, an_empty_or_binary_file_is_left_out_and_loses_no_data)
{
    std::mt19937 random_bytes(20230415);
    std::string binary(65536, '\0');
    for (char& c : binary)
        c = static_cast<char>(random_bytes() & 0xFF);
    struct odd_case {
        const char* what;
        std::string contents;
    };
    const odd_case cases[] = {
        {"an empty file", ""},
        {"64 kB of random bytes", binary},
    };
    const std::string good = hrm_text({"20230415", "10:00:00.0", 5, 2});
    for (const odd_case& c : cases) {
        SCOPED_TRACE(c.what);
        scoped_temp_dir dir;
        write_text_file("good.hrm", good);
        write_text_file("odd.hrm", c.contents);

        const run_result result = run_guarded({"good.hrm", "odd.hrm"});
        // Without a date the odd file would sort first and give the joined
        // file its blank header.
        EXPECT_EQ(result.output,
            reading("good.hrm") + reading_without_date("odd.hrm") + left_out("odd.hrm") + "\n" + adding("good.hrm")
                + writing + "\n");
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(hrdata_section(read_written_file("total.hrm")), hrdata_section(good));
        const std::unique_ptr<recording> total = read_record("total.hrm");
        EXPECT_STREQ(total->params.date_str, "20230415");
        ASSERT_EQ(total->lap_count, 2);
        EXPECT_STREQ(total->laps[1].note, "lap 2");
    }
}

// ---------------------------------------------------------------------------
// Inputs past the tool's capacities

// A file with lines of megabytes gives the same run as the file with each
// value cut to what its field holds: nothing is written out of bounds, and
// nothing after a long line is lost or taken as a new section.
TEST(input_fault, megabyte_lines_are_cut_to_their_fields_and_lose_nothing_after_them)
{
    const std::size_t megabytes = 3 << 20;
    const auto recording_with = [](const std::string& date, const std::string& note, const std::string& lap_row,
                                    const std::string& lap_note, const std::string& long_row,
                                    const std::string& digits_row) {
        return "[Params]\nDate=" + date + "\nStartTime=10:00:00.0\nInterval=5\n\n[Note]\n" + note
            + "\nsecond line\n\n[IntTimes]\n" + lap_row + "\n0\t0\t0\t0\t85\t120\n0\t0\t0\t0\t0\n"
            + "0\t200\t0\t250\t0\t0\n0\t0\t0\t0\t0\t0\n\n[IntNotes]\n1\t" + lap_note + "\n\n[HRData]\n" + sample_row(1)
            + long_row + "\n" + digits_row + "\n" + sample_row(3) + "\n";
    };
    std::string long_row = "1\t2\t3\t4\t5\t6";
    while (long_row.size() < megabytes)
        long_row += "\t7";
    const std::string long_file = recording_with("20230415" + std::string(megabytes, 'x'), std::string(megabytes, 'n'),
        "0:00:10.0\t140\t120\t135\t150" + std::string(megabytes, '\t'), std::string(megabytes, 'l'), long_row,
        std::string(megabytes, '9'));
    const std::string cut_file = recording_with("20230415xxxxxxx", std::string(note_width - 1, 'n'),
        "0:00:10.0\t140\t120\t135\t150", std::string(lap_note_width - 1, 'l'), "1\t2\t3\t4\t5\t6", "2147483647");

    run_result runs[2];
    std::string totals[2];
    const std::string* files[2] = {&long_file, &cut_file};
    for (int i = 0; i < 2; ++i) {
        scoped_temp_dir dir;
        write_text_file("r.hrm", *files[i]);
        runs[i] = run_guarded({"r.hrm"});
        totals[i] = read_written_file("total.hrm");
    }
    EXPECT_EQ(runs[0].output, reading("r.hrm", "20230415xxxxxxx") + "\n" + adding("r.hrm") + writing + "\n");
    EXPECT_EQ(runs[0].output, runs[1].output);
    EXPECT_EQ(runs[0].exit_status, 0);
    EXPECT_EQ(totals[0], totals[1]);
    EXPECT_NE(totals[0].find(sample_row(3) + "\n"), std::string::npos);
}

TEST(input_fault, a_recording_of_3000_laps_keeps_its_first_1024_without_a_warning)
{
    std::string totals[2];
    run_result runs[2];
    const int laps[2] = {3000, max_laps};
    for (int i = 0; i < 2; ++i) {
        scoped_temp_dir dir;
        write_text_file("laps.hrm", hrm_text({"20230415", "10:00:00.0", 3, laps[i]}));
        runs[i] = run_guarded({"laps.hrm"});
        totals[i] = read_written_file("total.hrm");
    }
    EXPECT_EQ(runs[0].output, reading("laps.hrm") + "\n" + adding("laps.hrm") + writing + "\n");
    EXPECT_EQ(runs[0].exit_status, 0);
    EXPECT_EQ(totals[0], totals[1]);
    EXPECT_EQ(hrdata_section(totals[0]), hrdata_section(hrm_text(test_recording{})));
}

TEST(input_fault, three_thousand_files_by_pattern_are_joined_in_order_with_one_lap_warning)
{
    scoped_temp_dir dir;
    const int count = 3000;
    // File i starts (count - 1 - i) seconds after ten, so the files join in
    // the reverse order of their names, and holds one sample of power i.
    std::string readings;
    std::vector<std::string> names(count);
    std::vector<std::string> starts(count);
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "r%04d.hrm", i);
        names[i] = name;
        starts[i] = time_int2str(360000 + (count - 1 - i) * 10);
        write_text_file(names[i],
            "[Params]\nDate=20230415\nStartTime=" + starts[i] + "\nLength=0:00:01.0\n\n[HRData]\n" + sample_row(i)
                + "\n");
        readings += reading(names[i], "20230415", starts[i]);
    }
    // The marker before the 1025th file fills the lap table; the 1026th
    // file's marker is the first lap left out.
    std::string addings;
    std::string samples = "[HRData]\n";
    for (int i = count - 1; i >= 0; --i) {
        addings += adding(names[i]) + (i == count - 1026 ? lap_warning : "");
        samples += sample_row(i);
    }

    const run_result result = run_guarded({"*.hrm"});
    EXPECT_EQ(result.output, readings + "\n" + addings + writing + "\n");
    EXPECT_EQ(result.exit_status, 0);
    const std::string total = read_written_file("total.hrm");
    EXPECT_EQ(hrdata_section(total), samples + "\n");
    EXPECT_NE(total.find("\nLength=0:50:00.0\n"), std::string::npos);
    EXPECT_NE(total.find("\n1024\tFILES MERGED HERE!\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Resources

// Smoothing never needs memory or time in proportion to the window: with a
// window of two billion samples every sample but the last takes the mean of
// itself and all later ones.
TEST(resource_fault, a_window_of_two_billion_samples_finishes_at_once_in_little_memory)
{
    scoped_temp_dir dir;
    const int count = 100000;
    write_text_file("ride.hrm", hrm_text({"20230415", "10:00:00.0", count, 0}));
#if defined(UNDER_RESERVING_SANITIZER) || defined(_WIN32)
    const std::optional<int> resource;
#else
    const std::optional<int> resource = RLIMIT_AS;
#endif
    const run_result result = run_guarded({"ride.hrm", "/i2000000000"}, resource, 256ull << 20);
    EXPECT_EQ(
        result.output, reading("ride.hrm") + "\n" + adding("ride.hrm") + interpolating(2000000000) + writing + "\n");
    EXPECT_EQ(result.exit_status, 0);
    // Powers 100 + j: the mean of samples j to count - 1.
    std::string expected = "[HRData]\n";
    for (int j = 0; j < count; ++j)
        expected += sample_row(100 + (j + count - 1) / 2);
    EXPECT_EQ(hrdata_section(read_written_file("total.hrm")), expected + "\n");
}

TEST(resource_fault, running_out_of_memory_is_reported_and_the_old_total_hrm_is_kept)
{
#if defined(UNDER_RESERVING_SANITIZER)
    GTEST_SKIP() << "the sanitizer reserves far more address space than the limit";
#elif defined(_WIN32)
    GTEST_SKIP() << "needs an address-space limit (RLIMIT_AS)";
#else
    scoped_temp_dir dir;
    // Eight million samples need about 100 MB, more than the limit allows.
    std::string big = "[HRData]\n";
    for (int j = 0; j < 8000000; ++j)
        big += "1\n";
    write_text_file("big.hrm", big);
    const std::string old_total = "[Params]\nDate=20020101\n";
    write_text_file("total.hrm", old_total);

    write_text_file("small.hrm", "[Params]\nDate=20020102\n");

    // On several threads the memory runs out in a thread that reads; the
    // small input may be read by then, but it comes after the big one.
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        run_options options = guarded(RLIMIT_AS, 64ull << 20);
        options.threads = threads;
        const run_result result = run_pulsemeld({"big.hrm", "small.hrm"}, options);
        EXPECT_EQ(result.output, reading_without_date("big.hrm") + "\n! ERROR: out of memory\n");
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(read_text_file("total.hrm"), old_total);
        EXPECT_EQ(directory_names(), (std::vector<std::string>{"big.hrm", "small.hrm", "total.hrm"}));
    }
#endif
}
