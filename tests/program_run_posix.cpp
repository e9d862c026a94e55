#include "program_run.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

started_run start_program(
    const std::string& program, const std::vector<std::string>& arguments, const run_options& options)
{
    // Built before the fork, so that the child allocates nothing.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const started_run failed { -1, -1, 0 };
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return failed;
    const pid_t child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return failed;
    }
    if (child == 0) {
        const rlimit both { options.limit, options.limit };
        if (options.limited_resource && setrlimit(*options.limited_resource, &both) != 0)
            _exit(126);
        std::signal(SIGXFSZ, options.ignore_sigxfsz ? SIG_IGN : SIG_DFL);
        // The time limit is the child's alarm clock, which survives the exec.
        if (options.timeout_seconds > 0)
            alarm(options.timeout_seconds);
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        close(STDIN_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    return { child, pipe_ends[0], options.timeout_seconds };
}

run_result finish_program(const started_run& run)
{
    run_result result { "", "", -1, false };
    if (run.process < 0)
        return result;
    const int output = static_cast<int>(run.output);
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.raw_output.append(buffer, static_cast<std::size_t>(got));
    }
    close(output);
    int status = 0;
    while (waitpid(static_cast<pid_t>(run.process), &status, 0) < 0 && errno == EINTR) { }
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    result.timed_out = run.timeout_seconds > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    result.output = result.raw_output;
    return result;
}
