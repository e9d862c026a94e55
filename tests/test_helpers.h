// Shared helpers of the tests: temporary directories, whole-file I/O, records
// read and looked at as plain values, and runs of a program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fileinfo.h"

// A fresh directory below the system's temporary directory, entered on
// construction and removed with everything in it on destruction.
class scoped_temp_dir {
public:
    scoped_temp_dir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pulsemeld-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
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

// ---------------------------------------------------------------------------
// Records

// The values of one sample, all its columns.
using sample_values = std::array<int, sample_columns>;

// The record's samples in order, each with all its columns.
inline std::vector<sample_values> samples_of(const fileinfo& record)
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
template <typename T, std::size_t N> std::vector<T> as_vector(const T (&values)[N])
{
    return std::vector<T>(values, values + N);
}

// Sets a text field of a record, failing the test if the text does not fit.
inline void copy_text(char* field, std::size_t width, const char* text)
{
    ASSERT_LT(std::strlen(text), width);
    std::strcpy(field, text);
}

// Reads an HRM file with the tool's own reader, keeping its console lines
// out of the test's output.
inline std::unique_ptr<fileinfo> read_record(const std::filesystem::path& path)
{
    auto record = std::make_unique<fileinfo>();
    testing::internal::CaptureStdout();
    const int result = record->read_file(path.c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0) << path;
    return record;
}

// ---------------------------------------------------------------------------
// Runs of a program

// Where a program's standard output goes.
enum class output_target {
    collected, // into the pipe whose text finish_program returns
    file,      // to the file at run_options::output_path (/dev/full, say)
    closed_pipe, // into a pipe whose read end is closed before the run starts
};

// How a program is run. By default nothing is limited, SIGXFSZ and SIGPIPE
// have their default actions and standard output is collected.
struct run_options {
    // A resource (RLIMIT_FSIZE, RLIMIT_AS, ...) limited in the child, with
    // both its soft and its hard limit set to limit.
    std::optional<int> limited_resource;
    rlim_t limit = 0;
    // Whether the child ignores SIGXFSZ, so that a write past a file-size
    // limit fails with EFBIG; otherwise such a write kills a program that
    // does not ignore the signal itself.
    bool ignore_sigxfsz = false;
    // A run that has not ended after this many seconds has hung and is
    // killed, so that the test fails instead of stalling; 0 for no limit.
    // The limit is the child's alarm clock, which survives the exec.
    unsigned timeout_seconds = 0;
    // The number of threads the child may use (PULSEMELD_THREADS); empty
    // leaves the setting of the test's own environment.
    std::string threads;
    // When standard output is not collected, standard error is collected in
    // its place.
    output_target standard_output = output_target::collected;
    std::string output_path;
};

struct run_result {
    std::string output; // everything the program wrote to the collected output
    int exit_status; // -1 when it did not exit normally
    bool timed_out = false; // killed by the time limit of its run_options
};

// A run that has been started and not yet collected.
struct started_run {
    pid_t child; // -1 when the program could not be started
    int output; // the read end of the pipe from its standard output
    bool time_limited;
};

// The descriptor that the child's standard output is to be, for the targets
// that are not collected; -1 when it cannot be made.
inline int uncollected_output(const run_options& options)
{
    if (options.standard_output == output_target::file)
        return open(options.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return -1;
    close(pipe_ends[0]);
    return pipe_ends[1];
}

// Starts the program with these arguments in the working directory, with
// standard input closed and the collected output into a pipe.
inline started_run start_program(
    const std::string& program, const std::vector<std::string>& arguments, const run_options& options = run_options {})
{
    // Built before the fork, so that the child allocates nothing.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const started_run failed { -1, -1, false };
    const bool collected = options.standard_output == output_target::collected;
    const int standard_output = collected ? -1 : uncollected_output(options);
    if (!collected && standard_output < 0)
        return failed;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        close(standard_output);
        return failed;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        if (!collected)
            close(standard_output);
        return failed;
    }
    if (child == 0) {
        const rlimit both { options.limit, options.limit };
        if (options.limited_resource && setrlimit(*options.limited_resource, &both) != 0)
            _exit(126);
        std::signal(SIGXFSZ, options.ignore_sigxfsz ? SIG_IGN : SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
        if (options.timeout_seconds > 0)
            alarm(options.timeout_seconds);
        if (!options.threads.empty())
            setenv("PULSEMELD_THREADS", options.threads.c_str(), 1);
        if (collected) {
            dup2(pipe_ends[1], STDOUT_FILENO);
        } else {
            dup2(standard_output, STDOUT_FILENO);
            dup2(pipe_ends[1], STDERR_FILENO);
        }
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        close(STDIN_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    if (!collected)
        close(standard_output);
    return { child, pipe_ends[0], options.timeout_seconds > 0 };
}

// Collects the run's collected output until it ends, and its exit status.
inline run_result finish_program(const started_run& run)
{
    run_result result { "", -1, false };
    if (run.child < 0)
        return result;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(run.output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(run.output);
    int status = 0;
    while (waitpid(run.child, &status, 0) < 0 && errno == EINTR) { }
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    result.timed_out = run.time_limited && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    return result;
}

// Runs the program to its end and collects its standard output.
inline run_result run_program(
    const std::string& program, const std::vector<std::string>& arguments, const run_options& options = run_options {})
{
    return finish_program(start_program(program, arguments, options));
}

#ifdef PULSEMELD_BINARY
// Starts the built pulsemeld in the working directory.
inline started_run start_pulsemeld(
    const std::vector<std::string>& arguments, const run_options& options = run_options {})
{
    return start_program(PULSEMELD_BINARY, arguments, options);
}

// Runs the built pulsemeld in the working directory.
inline run_result run_pulsemeld(const std::vector<std::string>& arguments, const run_options& options = run_options {})
{
    return run_program(PULSEMELD_BINARY, arguments, options);
}
#endif
