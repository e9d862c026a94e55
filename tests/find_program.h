// Finding a program that the tests run, as a shell finds it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

// The program's path in a folder of $PATH; empty when there is none.
inline std::string find_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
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
}
