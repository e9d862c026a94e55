// The driver's rules for choosing its inputs and putting them in order.
#pragma once

#include <string>

#include "recording.h"

// Whether a found file name is taken as an input: it holds ".hrm" or ".HRM",
// does not begin with "." and is not the tool's own output "total.hrm" in any
// letter case.
bool is_input_name(const char* name);

// Whether a command-line argument is the smoothing option "/i<x>".
bool is_smoothing_option(const char* argument);

// The text by which inputs are ordered: the date, then the start time, with a
// one-digit hour padded by "0".
std::string sort_key(const recording& record);
