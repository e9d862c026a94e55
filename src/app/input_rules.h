// The rules for choosing the inputs among the files a pattern finds.
#pragma once

// The name of the joined recording when "-o" does not give another. It is
// never an input, so that a run never reads what an earlier one wrote.
constexpr char default_output_name[] = "total.hrm";

// Whether a found file name is taken as an input: it holds ".hrm" or ".HRM",
// does not begin with "." and is not the default output in any letter case.
bool is_input_name(const char* name);

// Whether a command-line argument is the smoothing option "/i<x>".
bool is_smoothing_option(const char* argument);
