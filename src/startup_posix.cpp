#include "startup.h"

#include <csignal>

std::vector<std::string> start_up(int argc, char** argv)
{
    // With a file-size limit, a write that passes it must fail and be
    // reported rather than end the program half way.
    std::signal(SIGXFSZ, SIG_IGN);
    return std::vector<std::string>(argv + 1, argv + argc);
}
