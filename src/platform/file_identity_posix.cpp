/*
 * Finds a path's device and inode through stat, which follows symbolic links, or lstat, which
 * describes the link itself; a failed call gives none.
 */
#include "file_identity.h"

#include <sys/stat.h>

namespace {

file_identity identity_from(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace

std::optional<file_identity> identity_of_file(const std::string& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return identity_from(status);
}

std::optional<file_identity> identity_of_entry(const std::string& path)
{
    // A dangling link still has an identity here, though stat on it fails.
    struct stat status { };
    if (lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return identity_from(status);
}
