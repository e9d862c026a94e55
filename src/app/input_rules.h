// The rules for choosing the inputs among the files a pattern finds.
#pragma once

// Whether a found file name is taken as an input: it holds ".hrm" or ".HRM",
// does not begin with "." and is not the tool's own output "total.hrm" in any
// letter case.
bool is_input_name(const char* name);

// Whether a command-line argument is the smoothing option "/i<x>".
bool is_smoothing_option(const char* argument);
