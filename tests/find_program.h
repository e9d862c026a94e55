// Finding a program that the tests run, as a shell finds it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

// The program's path in a folder of $PATH; empty when there is none. The
// independent readers of the files the tool writes run on POSIX systems
// only: on Windows none is found.
inline std::string find_program(const std::string& name)
{
#ifdef _WIN32
    (void)name;
    return "";
#else
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', begin), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(begin, end - begin)) / name;
        std::error_code ignored;
        if (end > begin && std::filesystem::is_regular_file(candidate, ignored))
            return candidate.string();
        begin = end + 1;
    }
    return "";
#endif
}
