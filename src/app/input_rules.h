// The rules for choosing the inputs among the files a pattern finds.
#pragma once

// The name of the joined recording when "-o" does not give another. It is
// never an input, so that a run never reads what an earlier one wrote.
constexpr char default_output_name[] = "total.hrm";

// Whether a file name holds ".hrm" in any letter case.
bool has_hrm_in_name(const char* name);

// Whether a name is never an input, whatever it holds: a hidden name (it
// begins with "."), or the default output's in any letter case.
bool is_excluded_name(const char* name);

// Whether a found file name is taken as an input: it holds ".hrm" and is
// not excluded.
bool is_input_name(const char* name);

// Whether a command-line argument begins as the smoothing option "/i<x>"
// does.
bool is_smoothing_option(const char* argument);
