// Turning the patterns of a run into its list of inputs.
#pragma once

#include <string>
#include <vector>

// One step of reading the inputs, in the order of the arguments: a file to
// read, or what is said in its place.
struct input_step {
    enum class kind {
        read,          // path is a file to read
        nothing_found, // path is an argument that found no input
        not_hrm_file,  // path is a file named without ".hrm" in its name
        same_file,     // path leads to the file first found as first_path
    };
    kind what = kind::read;
    std::string path;
    std::string first_path;
};

// The steps for the arguments, in order, each argument's files in the order
// it finds them. An argument is a pattern, a file named as it is, or a
// folder, which stands for the files in it as the pattern "folder/*" would.
// A file is named by its path: the argument's directory part, then the name
// found. The output's own entry is found but never read, and a file found
// before (under any path, by any link) is not read again. An argument that
// yields no input is said to find nothing; a file named without ".hrm" in
// its name is said not to be an HRM file.
std::vector<input_step> input_steps(const std::vector<std::string>& patterns, const std::string& output_path);
