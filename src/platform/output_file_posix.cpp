#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "file_error.h"

namespace {

std::string temporary_name_for(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, name_start) + "." + target.substr(name_start) + ".XXXXXX";
}

// mkstemp creates the file for its owner alone. The result keeps the
// permissions of the file it replaces, or gets those of any new file.
mode_t mode_for(const std::string& target)
{
    struct stat status { };
    if (stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        return status.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Why the target may not be replaced at all, checked before anything is
// written: a folder, or a file its owner protected (root could still rename
// over it). A link is replaced, not the folder it may lead to, but it has
// the permissions of the file it leads to, which the new file would take.
// Empty when it may be replaced.
std::string refusal_of(const std::string& target)
{
    struct stat status { };
    if (lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return file_reason::is_a_folder;
    if (stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR) == 0)
        return file_reason::read_only;
    return "";
}

} // namespace

output_file::output_file(const std::string& target_path, file_content kind)
    : target(target_path), content(kind), temporary(temporary_name_for(target_path))
{
    const std::string refusal = refusal_of(target);
    if (!refusal.empty()) {
        fail(refusal);
        return;
    }
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        fail(last_file_error());
        return;
    }
    handle = descriptor;
    if (fchmod(descriptor, mode_for(target)) != 0) {
        fail(last_file_error());
        remove();
    }
}

void output_file::fail(std::string reason)
{
    if (failure.empty())
        failure = std::move(reason);
}

output_file::~output_file()
{
    remove();
}

void output_file::remove()
{
    if (handle == -1)
        return;
    close(static_cast<int>(handle));
    handle = -1;
    unlink(temporary.c_str());
}

bool output_file::write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(static_cast<int>(handle), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing of a regular file has found no room.
        if (written <= 0) {
            fail(written < 0 ? last_file_error() : file_reason::no_space);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool output_file::replace_target()
{
    const int closing = static_cast<int>(handle);
    handle = -1;
    if (close(closing) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0) {
        fail(last_file_error());
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
