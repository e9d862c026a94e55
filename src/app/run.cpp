#include "run.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "earlier_join.h"
#include "input_list.h"
#include "join.h"
#include "join_order.h"
#include "read_inputs.h"
#include "run_messages.h"
#include "version.h"
#include "worker_threads.h"
#include "write_recording.h"
#include "write_workout.h"

namespace {

// Smooths the joined power as the plan asks; what smoothing says is a block
// of its own.
void smooth(recording& joined, const run_plan& plan, console& said)
{
    console smoothing_said;
    smooth_joined_power(joined, plan.smoothing_window, smoothing_said);
    say_block(said, smoothing_said);
}

// Writes the joined recording as the output's extension asks: as a workout
// in another format, or as HRM.
bool write_output(const recording& joined, const std::vector<joined_part>& parts, const run_plan& plan, console& said)
{
    if (const std::optional<export_format> format = export_format_of(plan.output_path))
        return write_workout(*format, joined, parts, {plan.utc_offset_minutes, plan.chosen_sport}, plan.output_path,
            worker_threads(), said);
    say_writing_joined(said, plan.output_path);
    return write_recording(joined, plan.output_path.c_str(), worker_threads(), said);
}

// Ends a run that writes nothing with its error, a block of its own.
int refuse(void (*say_error)(console&, std::string_view), const run_plan& plan, console& said)
{
    say_blank_line(said);
    say_error(said, plan.output_path);
    say_report_end(said);
    return 1;
}

// Only a file that the run can give back is replaced by an HRM output: what
// else stands there is the user's. Other formats replace their output as
// any writer does.
bool may_write_output(const run_plan& plan, const std::vector<joined_part>& parts)
{
    return export_format_of(plan.output_path).has_value() || may_replace_output(plan.output_path, parts);
}

// Joins what the patterns find into the output file. A run does all that
// was asked or writes nothing: an input that could not be read would leave
// a join that looks whole but is not.
int join_inputs(const run_plan& plan, console& said)
{
    read_result inputs = read_inputs(input_steps(plan.patterns, plan.output_path), worker_threads(), said);
    say_blank_line(said);
    if (inputs.failed)
        return refuse(say_not_every_input_read, plan, said);
    // An empty recording in its place would lose what the output file
    // held, for nothing.
    if (inputs.recordings.empty())
        return refuse(say_nothing_to_join, plan, said);
    recording_list ordered = in_join_order(std::move(inputs.recordings));
    auto joined = std::make_unique<recording>();
    const std::vector<joined_part> parts = join_recordings(ordered, *joined, said, plan.joined);
    smooth(*joined, plan, said);
    if (!may_write_output(plan, parts))
        return refuse(say_not_an_earlier_join, plan, said);
    say_blank_line(said);
    const bool written = write_output(*joined, parts, plan, said);
    say_report_end(said);
    return written ? 0 : 1;
}

} // namespace

int run(const run_plan& plan, console& said)
{
    switch (plan.request) {
    case run_request::option_error:
        say_option_error(said, *plan.error);
        return 2;
    case run_request::help:
        say_help(said, program_version);
        say_blank_line(said);
        say_report_end(said);
        return 0;
    case run_request::version:
        say_version_line(said, program_version);
        return 0;
    case run_request::join:
        break;
    }
    return join_inputs(plan, said);
}
