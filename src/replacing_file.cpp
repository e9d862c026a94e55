#include "replacing_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "int_text.h"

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
    : target(target_path), temporary(temporary_name_for(target)), buffer(new char[buffer_size])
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

void replacing_file::write(const char* data, std::size_t size)
{
    while (size > 0) {
        if (used == buffer_size)
            flush();
        const std::size_t part = std::min(size, buffer_size - used);
        std::memcpy(buffer.get() + used, data, part);
        used += part;
        data += part;
        size -= part;
    }
}

void replacing_file::write_text(const char* text)
{
    write(text, std::strlen(text));
}

void replacing_file::write_int(int value)
{
    if (buffer_size - used < longest_int)
        flush();
    char* const start = buffer.get() + used;
    used += static_cast<std::size_t>(format_int(start, value) - start);
}

// Rows are the bulk of a recording: one check for room per row, not per value.
void replacing_file::write_row(const int* values, int count)
{
    if (buffer_size - used < longest_row_text(count))
        flush();
    char* const start = buffer.get() + used;
    used += static_cast<std::size_t>(format_row(start, values, count) - start);
}

void replacing_file::flush()
{
    const char* data = buffer.get();
    std::size_t left = used;
    used = 0;
    while (left > 0 && !failed) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failed = true;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

bool replacing_file::commit()
{
    if (!failed)
        flush();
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
