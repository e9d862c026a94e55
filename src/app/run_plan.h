// What the command line asks of a run, read before any work is done.
#pragma once

#include <string>
#include <vector>

#include "input_rules.h"

// What a run does.
enum class run_request {
    join,                // join the inputs the patterns find
    help,                // print the help text
    version,             // print the program's name and version
    output_name_missing, // "-o" ends the arguments; nothing is done
};

struct run_plan {
    run_request request = run_request::join;
    // The smoothing window of the last "/i<x>"; 0 when none is given.
    int smoothing_window = 0;
    // Where the joined recording goes: the name after the last "-o".
    std::string output_path = default_output_name;
    // Every argument but "-o" and its name, the help flags and "--version",
    // in order, to be looked up as a pattern. "/i<x>" is looked up too: a
    // file may bear that name.
    std::vector<std::string> patterns;
};

// The plan for the arguments after the program's name, read left to right.
// "-o" takes the next argument, whatever it is, as the output's name. Once
// they are read: "-o" without a name ends the run; no arguments, or a help
// flag anywhere, ask for the help text; else "--version" anywhere asks for
// the version.
run_plan read_arguments(const std::vector<std::string>& arguments);
