#include "input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_error.h"

input_file::~input_file()
{
    if (handle >= 0)
        close(static_cast<int>(handle));
}

// Opens without blocking, so that a FIFO or device that carries an HRM name
// can never stall the run; only then is it known what the name is.
bool input_file::open_regular(const char* path, std::string& why_not)
{
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        why_not = last_file_error();
        return false;
    }
    struct stat status { };
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        why_not = S_ISDIR(status.st_mode) ? file_reason::is_a_folder : file_reason::not_regular;
        close(descriptor);
        return false;
    }
    handle = descriptor;
    return true;
}

long input_file::read_some(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = read(static_cast<int>(handle), buffer, size);
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
}
