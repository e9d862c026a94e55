// What the command line asks of a run, read before any work is done.
#pragma once

#include <string>
#include <vector>

struct run_plan {
    bool help = false;
    // The smoothing window of the last "/i<x>"; 0 when none is given.
    int smoothing_window = 0;
    // Every argument, in order, to be looked up as a pattern. "/i<x>" is
    // looked up too: a file may bear that name.
    std::vector<std::string> patterns;
};

// The plan for the arguments after the program's name. No arguments, or a
// help flag anywhere, ask for the help text.
run_plan read_arguments(const std::vector<std::string>& arguments);
