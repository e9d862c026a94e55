// Runs of a program from the tests, the tests' own platform seam: one
// interface here, a POSIX and a Windows side chosen in CMake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a program's standard output goes.
enum class output_target {
    collected,   // into the pipe whose text finish_program returns
    file,        // POSIX only: to the file at run_options::output_path (/dev/full, say)
    closed_pipe, // POSIX only: into a pipe whose read end is closed before the run
    closed,      // POSIX only: standard output closed
    descriptor,  // POSIX only: the descriptor run_options::output_descriptor
};

// How a program is run. By default nothing is limited, SIGXFSZ and SIGPIPE
// have their default actions and standard output is collected.
struct run_options {
    // POSIX only: a resource (RLIMIT_FSIZE, RLIMIT_AS, ...) limited in the
    // child, with both its soft and its hard limit set to limit.
    std::optional<int> limited_resource;
    unsigned long long limit = 0;
    // POSIX only: whether the child ignores SIGXFSZ, so that a write past a
    // file-size limit fails with EFBIG; otherwise such a write kills a
    // program that does not ignore the signal itself.
    bool ignore_sigxfsz = false;
    // A run that has not ended after this many seconds has hung and is
    // killed, so that the test fails instead of stalling; 0 for no limit.
    unsigned timeout_seconds = 0;
    // When standard output is not collected, standard error is collected in
    // its place.
    output_target standard_output = output_target::collected;
    std::string output_path;
    int output_descriptor = -1;
    // The number of threads the program may use (PULSEMELD_THREADS); empty
    // leaves the setting of the tests' own environment.
    std::string threads;
};

struct run_result {
    // Everything the program wrote to the collected output, with the platform's
    // line ends (CR LF on Windows) turned back into line feeds, so that one
    // expected text serves every platform.
    std::string output;
    // The same as the program wrote it.
    std::string raw_output;
    int exit_status;        // -1 when it did not exit normally
    bool timed_out = false; // killed by the time limit of its run_options
};

// A run that has been started and not yet collected.
struct started_run {
    std::intptr_t process; // -1 when the program could not be started
    std::intptr_t output;  // the read end of the pipe from its standard output
    unsigned timeout_seconds;
};

// Starts the program with these arguments (UTF-8) in the working directory,
// with standard input closed and standard output into a pipe.
started_run start_program(
    const std::string& program, const std::vector<std::string>& arguments, const run_options& options = run_options{});

// Collects the run's standard output until it ends, and its exit status.
run_result finish_program(const started_run& run);

// Runs the program to its end and collects its standard output.
inline run_result run_program(
    const std::string& program, const std::vector<std::string>& arguments, const run_options& options = run_options{})
{
    return finish_program(start_program(program, arguments, options));
}

#ifdef PULSEMELD_BINARY
// Starts the built pulsemeld in the working directory.
inline started_run start_pulsemeld(
    const std::vector<std::string>& arguments, const run_options& options = run_options{})
{
    return start_program(PULSEMELD_BINARY, arguments, options);
}

// Runs the built pulsemeld in the working directory.
inline run_result run_pulsemeld(const std::vector<std::string>& arguments, const run_options& options = run_options{})
{
    return run_program(PULSEMELD_BINARY, arguments, options);
}
#endif
