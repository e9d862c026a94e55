// The command-line program: reads its arguments into a plan, then joins the
// recordings they name into "total.hrm" or the file "-o" names.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "console.h"
#include "own_window.h"
#include "read_inputs.h"
#include "run.h"
#include "run_plan.h"
#include "startup.h"

namespace {

// Running out of memory ends the run before anything is written, so that an
// existing "total.hrm" stays as it was.
[[noreturn]] void out_of_memory()
{
    console said(stdout);
    say_unshown_reports(said);
    said.out_of_memory();
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    std::set_new_handler(out_of_memory);
    // The thread library reports a thread it cannot start for want of
    // memory by an exception, which nothing here catches; such a run ends as
    // one that runs out of memory does.
    std::set_terminate(out_of_memory);
    const startup started = start_up(argc, argv);
    const run_plan plan = read_arguments(started.arguments);
    console said(stdout);
    const int status = started.own_console_window ? run_in_own_window(plan, said, wait_for_enter) : run(plan, said);
    // A console that could not be written (a full disk behind a
    // redirection, a reader that has gone away) must not pass for success;
    // it is said on standard error, which may still work.
    if (!said.flush()) {
        console::console_not_written();
        return 1;
    }
    return status;
}
