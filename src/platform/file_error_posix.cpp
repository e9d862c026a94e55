/*
 * Maps errno after a failed call to the shared words for common causes; any other code keeps
 * strerror's own text.
 */
#include "file_error.h"

#include <cerrno>
#include <cstring>

std::string last_file_error()
{
    switch (const int code = errno) {
    case EACCES:
    case EPERM:
        return file_reason::permission_denied;
    case ENOENT:
    case ENOTDIR:
        return file_reason::no_such_file;
    case EISDIR:
        return file_reason::is_a_folder;
    case ENOSPC:
    // A used-up disk quota reads as no space too.
    case EDQUOT:
        return file_reason::no_space;
    case EROFS:
        return file_reason::read_only;
    default:
        return std::strerror(code);
    }
}
