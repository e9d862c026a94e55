#include "input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

input_file::~input_file()
{
    if (handle >= 0)
        close(static_cast<int>(handle));
}

// Opens without blocking, so that a FIFO or device that carries an HRM name
// can never stall the run; only then is it known what the name is.
bool input_file::open_regular(const char* path)
{
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status { };
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return false;
    }
    handle = descriptor;
    return true;
}

bool input_file::read_whole(file_contents& contents)
{
    const int descriptor = static_cast<int>(handle);
    struct stat status { };
    if (fstat(descriptor, &status) != 0)
        return false;
    // Room for the file, the zero, and one byte more so that the read that
    // finds the end needs no larger buffer; a file that grows meanwhile is
    // read whole all the same.
    contents.size = 0;
    if (contents.capacity < static_cast<std::size_t>(status.st_size) + 2)
        contents.reserve(static_cast<std::size_t>(status.st_size) + 2);
    for (;;) {
        if (contents.capacity - contents.size <= 1)
            contents.reserve(2 * contents.capacity);
        const ssize_t got
            = read(descriptor, contents.bytes.get() + contents.size, contents.capacity - contents.size - 1);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        contents.size += static_cast<std::size_t>(got);
    }
    contents.bytes[contents.size] = '\0';
    return true;
}
