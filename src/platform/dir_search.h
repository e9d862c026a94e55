// Finding the files that a command-line pattern names.
#pragma once

#include <string>
#include <vector>

// The directory part of a pattern: everything up to and including its last
// '/' (on Windows also '\\', or a leading drive such as "C:"); empty when it
// has none. Put in front of a name the pattern finds, it gives the path of
// that file.
std::string directory_part(const std::string& pattern);

// The bare names (UTF-8) of the regular files that pattern finds, in byte
// order. The pattern's last component may hold '*' (any run of characters)
// and '?' (one character); such a pattern matches names without regard to
// ASCII letter case. A pattern without them finds only the file of that
// name. Directories, FIFOs, devices and dangling links are never found.
// On Windows '\' separates directories as '/' does, "C:" may lead the
// pattern, and a name without wildcards is found when the file system
// knows it: in any letter case, and a device name such as "nul.hrm" too,
// which the reader then refuses.
std::vector<std::string> find_files(const std::string& pattern);
