// A run of the program: from its plan to the joined recording on disk.
#pragma once

#include "console.h"
#include "run_plan.h"

// Carries out the plan: the help text, the version, or the join of the
// inputs the patterns find into the output file. Returns the exit status:
// 0 when everything asked was done, 1 when anything failed (an argument
// found nothing, a file could not be read, nothing was there to join, the
// output could not be written), 2 when the arguments ask for nothing
// that can be done.
int run(const run_plan& plan, console& said);
