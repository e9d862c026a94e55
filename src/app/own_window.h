// A run in a console window of its own, as Windows gives a program started
// from Explorer: a double-click, or files dropped on it or on a shortcut.
#pragma once

#include "console.h"
#include "run_plan.h"

// Waits until the user presses Enter (or standard input ends).
void wait_for_enter();

// Carries out the plan as run() does, in the first dropped folder or the
// folder of the first dropped file, whichever comes first, so that the
// joined recording lands beside the dropped recordings; the window then
// says that it waits and waits, through wait, before it closes. Returns the
// run's exit status.
int run_in_own_window(const run_plan& plan, console& said, void (*wait)());
