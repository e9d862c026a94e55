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
        same_file,     // path leads to the file first found as first_path
    };
    kind what = kind::read;
    std::string path;
    std::string first_path;
};

// The steps for the patterns, in order, each pattern's files in the order
// it finds them. A file is named by its path: the pattern's directory part,
// then the name found. The output's own entry is never an input, and a file
// found before (under any path, by any link) is not read again. A pattern
// other than "/i<x>" that yields no input is said to find nothing.
std::vector<input_step> input_steps(const std::vector<std::string>& patterns, const std::string& output_path);
