#include "replacing_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary name begins with "." so that a left-over one (after a
// power cut, say) is never taken as an input by a later run.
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
    struct stat status {};
    if (stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        return status.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

replacing_file::replacing_file(const char* target_path)
    : target(target_path), temporary(temporary_name_for(target))
{
    descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        failed = true;
        return;
    }
    if (fchmod(descriptor, mode_for(target)) != 0)
        failed = true;
}

replacing_file::~replacing_file()
{
    discard();
}

void replacing_file::discard()
{
    if (descriptor < 0)
        return;
    close(descriptor);
    descriptor = -1;
    unlink(temporary.c_str());
}

bool replacing_file::take(const char* data, std::size_t size)
{
    while (size > 0 && !failed) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failed = true;
            break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return !failed;
}

bool replacing_file::commit()
{
    if (failed) {
        discard();
        return false;
    }
    const int closing = descriptor;
    descriptor = -1;
    if (close(closing) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
