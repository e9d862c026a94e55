#include "out_of_memory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "run_messages.h"

namespace {

// Memory may run out on any thread, while another installs or removes its
// report.
std::atomic<unshown_reports> installed_report{nullptr};

} // namespace

void set_unshown_reports(unshown_reports report)
{
    installed_report = report;
}

void end_for_want_of_memory()
{
    console said(stdout);
    if (const unshown_reports report = installed_report)
        report(said);
    say_out_of_memory(said);
    std::_Exit(1);
}
