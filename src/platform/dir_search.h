// Finding the files that a command-line pattern names, and what stands at a
// path.
#pragma once

#include <string>
#include <vector>

// The directory part of a pattern: everything up to and including its last
// '/' (on Windows also '\\', or a leading drive such as "C:"); empty when it
// has none. Put in front of a name the pattern finds, it gives the path of
// that file.
std::string directory_part(const std::string& pattern);

// The bare names (UTF-8) that pattern finds, in byte order. The pattern's
// last component may hold '*' (any run of characters) and '?' (one
// character); such a pattern matches the names of regular files without
// regard to ASCII letter case, and never finds directories, FIFOs, devices
// or dangling links, so that a run never waits on one. A pattern without
// them finds the entry of that name when it is there and is no folder, so
// that reading it can say what it is instead. On Windows '\' separates
// directories as '/' does, "C:" may lead the pattern, and a name without
// wildcards is found when the file system knows it: in any letter case, and
// a device name such as "nul.hrm" too, which the reader then refuses.
std::vector<std::string> find_files(const std::string& pattern);

// Whether path leads to a folder (after links).
bool is_folder(const std::string& path);

// The pattern that finds every file in the folder: the folder, a separator
// unless it ends with one (or is a drive such as "C:"), and "*".
std::string folder_pattern(const std::string& folder);

// What the entry at a path is itself: a link there is not followed.
enum class entry_kind {
    none,   // nothing is there
    file,   // a regular file
    folder, // a folder
    link,   // a symbolic link (on Windows, any reparse point)
    other,  // a FIFO, a socket or a device
};
entry_kind kind_of_entry(const std::string& path);
