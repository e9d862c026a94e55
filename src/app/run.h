// A run of the program: from its plan to the joined recording on disk.
#pragma once

#include "console.h"
#include "run_plan.h"

// Name of the joined recording, in the working folder.
constexpr char joined_file_name[] = "total.hrm";

// Carries out the plan: the help text, or the join of the inputs the
// patterns find into "total.hrm". Returns the exit status.
int run(const run_plan& plan, console& said);
