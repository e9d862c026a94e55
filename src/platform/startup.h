// The platform's part of starting a run.
#pragma once

#include <string>
#include <vector>

struct startup {
    // The arguments after the program's name, as UTF-8.
    std::vector<std::string> arguments;
    // Whether the program has a console window of its own, which closes as
    // soon as it ends: on Windows, a start from Explorer (a double-click, or
    // files dropped on the program or a shortcut to it). Never so for a
    // start from a shell or a script, nor when the output is redirected.
    bool own_console_window = false;
};

// Prepares the process and its console for a run.
startup start_up(int argc, char** argv);
