// Ending a run that has run out of memory. It ends before anything is
// written, so that an existing output stays as it was; the work in progress
// may first show what it has not shown yet.
#pragma once

#include "console.h"

// What the work in progress says when memory runs out: the reports it has
// not shown yet.
using unshown_reports = void (*)(console& said);

// Installs what is said first when memory runs out; nullptr for nothing.
void set_unshown_reports(unshown_reports report);

// Says the unshown reports and that memory ran out on standard output, and
// ends the program with status 1.
[[noreturn]] void end_for_want_of_memory();
