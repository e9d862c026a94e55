// The format a joined recording is written in, which its output's name
// gives.
#pragma once

#include <string>

enum class output_format { hrm, fit, tcx, csv, svg };

// The format that the extension of the output's name gives, in any letter
// case: ".fit", ".tcx", ".csv" or ".svg"; anything else is HRM.
output_format output_format_of(const std::string& path);
