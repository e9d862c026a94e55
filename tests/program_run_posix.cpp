/*
 * Runs a program for the tests on POSIX. start_program prepares the output target and a pipe, then
 * forks; the child sets limits, signal actions, the alarm and the environment, wires the pipe to
 * standard output or standard error, and execs. finish_program reads the pipe to its end before it
 * waits for the child, then maps the wait status into run_result.
 */
#include "program_run.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The descriptor that the child's standard output is to be, for the targets
// that are not collected; -1 when it cannot be made.
int uncollected_output(const run_options& options)
{
    if (options.standard_output == output_target::file)
        return open(options.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (options.standard_output == output_target::closed)
        return open("/dev/null", O_RDONLY | O_CLOEXEC); // a stand-in, never used
    if (options.standard_output == output_target::descriptor)
        return fcntl(options.output_descriptor, F_DUPFD_CLOEXEC, 0);
    // output_target::closed_pipe ends up here: the read end is closed at once, so the child writes
    // into a pipe without a reader, and SIGPIPE is reset to its default action in the child.
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return -1;
    close(pipe_ends[0]);
    return pipe_ends[1];
}

} // namespace

started_run start_program(
    const std::string& program, const std::vector<std::string>& arguments, const run_options& options)
{
    // Built before the fork, so that the child allocates nothing.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A process of -1 makes finish_program return at once with exit_status -1.
    const started_run failed{-1, -1, 0};
    const bool collected = options.standard_output == output_target::collected;
    const int standard_output = collected ? -1 : uncollected_output(options);
    if (!collected && standard_output < 0)
        return failed;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        if (!collected)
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
        const rlimit both{options.limit, options.limit};
        if (options.limited_resource && setrlimit(*options.limited_resource, &both) != 0)
            _exit(126);
        // Both actions are set explicitly, since a signal the test process ignores would otherwise
        // stay ignored across the exec.
        std::signal(SIGXFSZ, options.ignore_sigxfsz ? SIG_IGN : SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
        // The time limit is the child's alarm clock, which survives the exec.
        if (options.timeout_seconds > 0)
            alarm(options.timeout_seconds);
        if (!options.threads.empty())
            setenv("PULSEMELD_THREADS", options.threads.c_str(), 1);
        if (collected) {
            dup2(pipe_ends[1], STDOUT_FILENO);
        } else if (options.standard_output == output_target::closed) {
            close(STDOUT_FILENO);
            dup2(pipe_ends[1], STDERR_FILENO);
        } else {
            dup2(standard_output, STDOUT_FILENO);
            dup2(pipe_ends[1], STDERR_FILENO);
        }
        // After dup2 the copies on descriptors 1 or 2 remain; the originals are closed so that the
        // child holds no read end of the pipe.
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        close(STDIN_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the stdio buffers and exit handlers copied by
        // fork.
        _exit(127);
    }
    // Without this the parent would hold a write end itself and the read in finish_program would
    // never see end of file.
    close(pipe_ends[1]);
    if (!collected)
        close(standard_output);
    return {child, pipe_ends[0], options.timeout_seconds};
}

run_result finish_program(const started_run& run)
{
    run_result result{"", "", -1, false};
    if (run.process < 0)
        return result;
    const int output = static_cast<int>(run.output);
    char buffer[65536];
    // The pipe is drained before waitpid: a child writing more than the pipe holds would block and
    // never exit if it were waited for first.
    for (;;) {
        const ssize_t got = read(output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is end of file; errors other than EINTR also end the reading.
        if (got <= 0)
            break;
        result.raw_output.append(buffer, static_cast<std::size_t>(got));
    }
    close(output);
    int status = 0;
    while (waitpid(static_cast<pid_t>(run.process), &status, 0) < 0 && errno == EINTR) { }
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    // Only a set timeout counts: then the alarm's SIGALRM is what killed the child, and
    // exit_status stays -1 because it did not exit normally.
    result.timed_out = run.timeout_seconds > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    // POSIX line ends are already line feeds.
    result.output = result.raw_output;
    return result;
}
