// The whole tool, end to end: a directory of fuzzed files and a fuzzed
// argument list, run through the tool built with the sanitizers. The run must
// end and exit with 0, 1 or 2. A run that ends with 1 or 2, or that asks for
// help or the version, leaves "total.hrm" exactly as it was (the same file,
// the same bytes): a run does all that was asked or writes nothing. A run
// that ends with 0 and joins replaces it with a complete recording (one that
// reads back and is written to the same bytes), and no other file appears or
// goes. The driver watches "total.hrm" alone, so an argument "-o" or "-o=..."
// is passed on as "_o..."; the earlier "total.hrm" is the fuzzed file of that
// name, or an empty one, which any join may replace.
//
// Input: the first line holds the arguments, separated by blanks. Each later
// line "--- NAME" starts a file of that name, which holds every byte up to the
// next such line.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "round_trip.h"

extern char** environ;

namespace {

constexpr std::size_t max_arguments = 10;
constexpr std::size_t max_files = 10;
constexpr std::size_t max_name_length = 48;
constexpr int run_time_limit_ms = 20000;
// A sanitizer report ends the child with this status, so that it never
// passes for the tool's own status 1.
constexpr int sanitizer_exit_code = 86;

const char file_mark[] = "--- ";

struct fuzz_case {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> files; // name, contents
};

// Arguments and names stay inside the run's directory: no '/' except in the
// "/i" that begins an option.
std::string contained(std::string text)
{
    const std::size_t kept = text.rfind("/i", 0) == 0 ? 2 : 0;
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(kept), text.end(), '/', '_');
    return text;
}

std::string file_name(std::string name)
{
    name = contained(name.substr(0, max_name_length));
    std::replace(name.begin(), name.end(), '\0', '_');
    if (name.empty() || name == "." || name == "..")
        return "unnamed.hrm";
    return name;
}

std::vector<std::string> split_arguments(const std::string& line)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < line.size() && arguments.size() < max_arguments) {
        const std::size_t end = std::min(line.find_first_of(std::string(" \0", 2), start), line.size());
        if (end > start)
            arguments.push_back(contained(line.substr(start, end - start)));
        if (!arguments.empty() && (arguments.back() == "-o" || arguments.back().rfind("-o=", 0) == 0))
            arguments.back()[0] = '_';
        start = end + 1;
    }
    return arguments;
}

fuzz_case parse_case(const std::string& input)
{
    fuzz_case result;
    std::size_t line_end = std::min(input.find('\n'), input.size());
    result.arguments = split_arguments(input.substr(0, line_end));
    std::size_t mark = input.find(std::string("\n") + file_mark, line_end);
    while (mark != std::string::npos && result.files.size() < max_files) {
        const std::size_t name_start = mark + 1 + sizeof file_mark - 1;
        const std::size_t name_end = std::min(input.find('\n', name_start), input.size());
        const std::size_t contents_start = std::min(name_end + 1, input.size());
        const std::size_t next = input.find(std::string("\n") + file_mark, name_end);
        const std::size_t contents_end = next == std::string::npos ? input.size() : next + 1;
        result.files.emplace_back(file_name(input.substr(name_start, name_end - name_start)),
            input.substr(contents_start, contents_end - contents_start));
        mark = next;
    }
    return result;
}

// Help or the version: nothing is read or written.
bool asks_for_text_only(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return true;
    return std::any_of(arguments.begin(), arguments.end(),
        [](const std::string& a) { return a == "-h" || a == "--help" || a == "/?" || a == "--version"; });
}

std::vector<std::string> environment_for_child()
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (text.rfind("ASAN_OPTIONS=", 0) != 0 && text.rfind("UBSAN_OPTIONS=", 0) != 0)
            environment.push_back(text);
    }
    const std::string code = std::to_string(sanitizer_exit_code);
    environment.push_back("ASAN_OPTIONS=exitcode=" + code + ":detect_leaks=1");
    environment.push_back("UBSAN_OPTIONS=exitcode=" + code + ":print_stacktrace=1");
    return environment;
}

bool ends_in_time(pid_t child)
{
    const int process = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (process < 0)
        fuzz::fail("pidfd_open failed");
    pollfd ended{process, POLLIN, 0};
    int ready = 0;
    do
        ready = poll(&ended, 1, run_time_limit_ms);
    while (ready < 0 && errno == EINTR);
    close(process);
    return ready > 0;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the tool in directory with standard output discarded and returns the
// wait status; a run that has not ended after the time limit is killed.
// posix_spawn, unlike fork, does not copy the fuzzer's large address space.
int run_tool(const std::filesystem::path& directory, std::vector<std::string> arguments)
{
    std::string program = PULSEMELD_SANITIZED_BINARY;
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv = pointers_to(arguments);
    std::vector<std::string> environment = environment_for_child();
    std::vector<char*> envp = pointers_to(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        fuzz::fail("the tool could not be started");
    if (!ends_in_time(child)) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        fuzz::fail("the run did not end");
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            fuzz::fail("waitpid failed");
    }
    return status;
}

std::set<std::string> names_in(const std::filesystem::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// The inode of a file: a replaced total.hrm is a new file.
ino_t inode_of(const std::filesystem::path& path)
{
    struct stat status { };
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

struct earlier_total {
    std::string bytes;
    ino_t inode = 0;
};

void check_outcome(const fuzz_case& test, int status, const std::filesystem::path& directory,
    const std::set<std::string>& names_before, const earlier_total& before)
{
    if (!WIFEXITED(status))
        fuzz::fail("the run was ended by a signal");
    const int code = WEXITSTATUS(status);
    if (code != 0 && code != 1 && code != 2)
        fuzz::fail("the run exited with a status other than 0, 1 or 2 (a sanitizer report, see above)");
    if (names_in(directory) != names_before)
        fuzz::fail("the run left a file behind or removed one");
    const std::string total = fuzz::read_bytes(directory / "total.hrm");
    const bool kept = total == before.bytes && inode_of(directory / "total.hrm") == before.inode;
    if (code != 0 || asks_for_text_only(test.arguments)) {
        if (!kept)
            fuzz::fail("a run that failed, or showed the help or the version, changed total.hrm");
        return;
    }
    if (kept)
        fuzz::fail("a successful join left the earlier total.hrm");
    fuzz::check_fixed_point(total);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepare_file_target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz_case test = parse_case(std::string(reinterpret_cast<const char*>(data), size));
    const auto directory = fuzz::scratch() / "run";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory(directory);
    fuzz::write_bytes(directory / "total.hrm", "", 0);
    for (const auto& [name, contents] : test.files)
        fuzz::write_bytes(directory / name, contents.data(), contents.size());
    const std::set<std::string> names_before = names_in(directory);
    const earlier_total before{fuzz::read_bytes(directory / "total.hrm"), inode_of(directory / "total.hrm")};
    const int status = run_tool(directory, test.arguments);
    check_outcome(test, status, directory, names_before, before);
    return 0;
}
