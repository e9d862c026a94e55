#include "startup.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A run started with standard input, output or error closed would give that
// descriptor to the first file it opens, and the console text would go into
// it: into the new "total.hrm", say. Such a descriptor is taken first by
// /dev/null opened for reading only, so that writes to it still fail as they
// would on the closed one, and are reported so.
void hold_closed_standard_descriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1)
            continue;
        const int opened = open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != descriptor)
            close(opened);
    }
}

} // namespace

startup start_up(int argc, char** argv)
{
    hold_closed_standard_descriptors();
    // With a file-size limit, a write that passes it must fail and be
    // reported rather than end the program half way.
    std::signal(SIGXFSZ, SIG_IGN);
    // Nor may a closed pipe end the run before "total.hrm" is written: its
    // failed writes are counted against the console at the end.
    std::signal(SIGPIPE, SIG_IGN);
    return {std::vector<std::string>(argv + 1, argv + argc), false};
}
