#include "own_window.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "dir_search.h"
#include "run.h"
#include "run_messages.h"

namespace {

// The folder of the first pattern that names one: a dropped folder itself,
// so that the joined recording lands beside the recordings in it, or the
// folder part of a dropped file. Empty when there is none.
std::string first_folder(const run_plan& plan)
{
    for (const std::string& pattern : plan.patterns) {
        if (is_folder(pattern))
            return pattern;
        const std::string folder = directory_part(pattern);
        if (!folder.empty())
            return folder;
    }
    return "";
}

} // namespace

void wait_for_enter()
{
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) { }
}

int run_in_own_window(const run_plan& plan, console& said, void (*wait)())
{
    const std::string folder = first_folder(plan);
    // The dropped files are named by their full paths, so a folder that
    // cannot be entered leaves them found all the same; the output then goes
    // where the run started, and the console names it.
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::current_path(std::filesystem::u8path(folder), ignored);
    const int status = run(plan, said);
    say_press_enter_to_close(said);
    said.flush();
    wait();
    return status;
}
