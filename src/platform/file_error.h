// Why a file could not be opened or written, said in the same words on every
// platform for the common causes, so that a user reads one text whatever the
// system; other causes keep the system's own text.
#pragma once

#include <string>

namespace file_reason {
inline constexpr char permission_denied[] = "permission denied";
inline constexpr char no_such_file[] = "no such file or folder";
inline constexpr char is_a_folder[] = "is a folder";
inline constexpr char no_space[] = "no space left on the device";
inline constexpr char read_only[] = "it is read-only";
inline constexpr char not_regular[] = "it is not a regular file";
} // namespace file_reason

// The reason for the error that the last failed call into the system left
// on this thread (errno on POSIX, GetLastError on Windows).
std::string last_file_error();
