// The command-line program: reads its arguments into a plan, then joins the
// recordings they name into "total.hrm" or the file "-o" names.
#include <cstdio>
#include <exception>
#include <new>

#include "console.h"
#include "out_of_memory.h"
#include "own_window.h"
#include "run.h"
#include "run_messages.h"
#include "run_plan.h"
#include "startup.h"

int main(int argc, char** argv)
{
    std::set_new_handler(end_for_want_of_memory);
    // The thread library reports a thread it cannot start for want of
    // memory by an exception, which nothing here catches; such a run ends as
    // one that runs out of memory does.
    std::set_terminate(end_for_want_of_memory);
    const startup started = start_up(argc, argv);
    const run_plan plan = read_arguments(started.arguments);
    console said(stdout);
    const int status = started.own_console_window ? run_in_own_window(plan, said, wait_for_enter) : run(plan, said);
    // A console that could not be written (a full disk behind a
    // redirection, a reader that has gone away) must not pass for success;
    // it is said on standard error, which may still work.
    if (!said.flush()) {
        say_console_not_written();
        return 1;
    }
    return status;
}
