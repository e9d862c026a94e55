#include "run.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input_list.h"
#include "join.h"
#include "join_order.h"
#include "read_inputs.h"
#include "version.h"
#include "worker_threads.h"
#include "write_recording.h"

namespace {

using recording_list = std::vector<std::unique_ptr<recording>>;

// Joins what the patterns find into the output file.
int join_inputs(const run_plan& plan, console& said)
{
    read_result inputs = read_inputs(input_steps(plan.patterns, plan.output_path), worker_threads(), said);
    recording_list ordered = in_join_order(std::move(inputs.records));
    said.line_end();
    const char* const output = plan.output_path.c_str();
    // An empty recording in its place would lose what the output file
    // held, for nothing.
    if (ordered.empty()) {
        said.nothing_to_join(output);
        said.line_end();
        return 1;
    }
    auto joined = std::make_unique<recording>();
    join_recordings(ordered, *joined, said);
    smooth_joined_power(*joined, plan.smoothing_window, said);
    said.writing_joined(output);
    const bool written = write_recording(*joined, output, worker_threads(), said);
    said.line_end();
    return written && !inputs.failed ? 0 : 1;
}

} // namespace

int run(const run_plan& plan, console& said)
{
    switch (plan.request) {
    case run_request::help:
        said.help(program_version);
        said.line_end();
        said.line_end();
        return 0;
    case run_request::version:
        said.version_line(program_version);
        return 0;
    case run_request::output_name_missing:
        said.output_name_missing();
        return 2;
    case run_request::join:
        break;
    }
    return join_inputs(plan, said);
}
