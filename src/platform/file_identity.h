// Telling whether two paths lead to the same file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What tells one file from every other while it exists: on POSIX its
// device and inode, on Windows its volume serial number and file index.
// Hard links to a file share its identity.
struct file_identity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    bool operator==(const file_identity& other) const { return volume == other.volume && index == other.index; }
};

// The identity of the file at path (UTF-8), following symbolic links to
// the file they lead to; none when it cannot be found out.
std::optional<file_identity> identity_of_file(const std::string& path);

// The identity of the directory entry at path itself: a symbolic link
// there is not followed. None when there is no such entry.
std::optional<file_identity> identity_of_entry(const std::string& path);
