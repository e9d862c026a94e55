// A run of the program: from its plan to the joined recording on disk.
#pragma once

#include "console.h"
#include "run_plan.h"

// Carries out the plan: the first option error, the help text, the
// version, or the join of the inputs the patterns find into the output
// file. Returns the exit status: 0 when everything asked was done, 1 when
// anything failed (an input could not be found or read, nothing was there
// to join, the output is not an earlier join of these recordings or could
// not be written), and nothing was written then, 2 when an option is
// unknown or lacks a good value.
int run(const run_plan& plan, console& said);
