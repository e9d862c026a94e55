/*
 * Finds files for a command-line pattern on POSIX systems: find_files splits the pattern after its
 * last '/', then lists the directory and matches each name with wildcard_match when the last
 * component holds wildcards, or else takes the single named entry when stat finds it and it is no
 * folder. The other functions answer with stat, which follows links, or lstat, which does not.
 */
#include "dir_search.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

#include "wildcard_match.h"

namespace {

// Follows links, so that a link to a file counts as the file.
bool is_regular_file(const std::string& path)
{
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

struct directory_closer {
    void operator()(DIR* directory) const { closedir(directory); }
};

std::vector<std::string> matching_names(const std::string& directory, const std::string& pattern)
{
    std::vector<std::string> names;
    // An empty directory part stands for the current folder; the unique_ptr closes the listing on
    // every return.
    const std::unique_ptr<DIR, directory_closer> listing(opendir(directory.empty() ? "." : directory.c_str()));
    if (!listing)
        return names;
    while (const dirent* entry = readdir(listing.get())) {
        // The directory part is empty or ends with '/', so appending the entry name gives its
        // path. stat fails on a dangling link, which is therefore skipped.
        if (wildcard_match(pattern.c_str(), entry->d_name) && is_regular_file(directory + entry->d_name))
            names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string directory_part(const std::string& pattern)
{
    const std::size_t slash = pattern.rfind('/');
    return slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
}

std::vector<std::string> find_files(const std::string& pattern)
{
    const std::string directory = directory_part(pattern);
    const std::string name = pattern.substr(directory.size());
    if (has_wildcard(name))
        return matching_names(directory, name);
    // A name the shell has already expanded is found once, by itself.
    struct stat status { };
    // An empty name, from a pattern ending in '/', finds nothing; a link to a file is taken, since
    // stat follows it.
    if (!name.empty() && stat(pattern.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
        return {name};
    return {};
}

bool is_folder(const std::string& path)
{
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string folder_pattern(const std::string& folder)
{
    return folder + (!folder.empty() && folder.back() == '/' ? "*" : "/*");
}

entry_kind kind_of_entry(const std::string& path)
{
    struct stat status { };
    // lstat does not follow links, so a link is reported as a link whatever it points to.
    if (lstat(path.c_str(), &status) != 0)
        return entry_kind::none;
    if (S_ISLNK(status.st_mode))
        return entry_kind::link;
    if (S_ISDIR(status.st_mode))
        return entry_kind::folder;
    return S_ISREG(status.st_mode) ? entry_kind::file : entry_kind::other;
}
