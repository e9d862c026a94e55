#include "dir_search.h"

#include <algorithm>
#include <memory>
#include <windows.h>

#include "device_name_windows.h"
#include "utf16_windows.h"
#include "wildcard_match.h"

namespace {

// The length of the directory part: up to the last separator, or after a
// drive letter, so that "C:*.hrm" searches the current folder of drive C.
std::size_t directory_length(const std::string& pattern)
{
    const std::size_t separator = pattern.find_last_of("/\\");
    if (separator != std::string::npos)
        return separator + 1;
    return pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0;
}

bool is_directory(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

struct search_closer {
    void operator()(HANDLE search) const { FindClose(search); }
};

// Every entry is listed and matched here rather than by FindFirstFile's own
// wildcards, which also match the short 8.3 names and so find files whose
// long names do not match.
std::vector<std::string> matching_names(const std::string& directory, const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE first = FindFirstFileExW(
        utf16_from_utf8((directory + "*").c_str()).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE)
        return names;
    const std::unique_ptr<void, search_closer> search(first);
    do {
        const std::string name = utf8_from_utf16(entry.cFileName);
        if (!is_directory(entry.dwFileAttributes) && wildcard_match(pattern.c_str(), name.c_str()))
            names.push_back(name);
    } while (FindNextFileW(first, &entry));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string directory_part(const std::string& pattern)
{
    return pattern.substr(0, directory_length(pattern));
}

std::vector<std::string> find_files(const std::string& pattern)
{
    const std::string directory = directory_part(pattern);
    const std::string name = pattern.substr(directory.size());
    if (has_wildcard(name))
        return matching_names(directory, name);
    // A name the shell has already expanded is found once, by itself.
    const DWORD attributes = GetFileAttributesW(utf16_from_utf8(pattern.c_str()).c_str());
    if (!name.empty() && attributes != INVALID_FILE_ATTRIBUTES && !is_directory(attributes))
        return {name};
    return {};
}

bool is_folder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(utf16_from_utf8(path.c_str()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && is_directory(attributes);
}

std::string folder_pattern(const std::string& folder)
{
    return folder + (!folder.empty() && directory_length(folder) == folder.size() ? "*" : "\\*");
}

entry_kind kind_of_entry(const std::string& path)
{
    if (names_a_device(path.c_str()))
        return entry_kind::other;
    const DWORD attributes = GetFileAttributesW(utf16_from_utf8(path.c_str()).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return entry_kind::none;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return entry_kind::link;
    return is_directory(attributes) ? entry_kind::folder : entry_kind::file;
}
