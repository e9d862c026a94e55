// Shared helpers of the tests: temporary directories and whole-file I/O.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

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

#include <cerrno>
#include <sys/wait.h>
#include <vector>

struct run_result {
    std::string output; // everything the program wrote to standard output
    int exit_status;    // -1 when it did not exit normally
};

// Runs the program with these arguments in the working directory, with
// standard input closed, and collects its standard output.
inline run_result run_program(const std::string& program, const std::vector<std::string>& arguments)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return {"", -1};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        close(STDIN_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    run_result result{"", -1};
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    return result;
}

#ifdef PULSEMELD_BINARY
// Runs the built pulsemeld in the working directory.
inline run_result run_pulsemeld(const std::vector<std::string>& arguments)
{
    return run_program(PULSEMELD_BINARY, arguments);
}
#endif
