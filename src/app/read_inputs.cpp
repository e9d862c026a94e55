#include "read_inputs.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

#include "hrm_reader.h"
#include "ordered_work.h"
#include "out_of_memory.h"
#include "run_messages.h"

namespace {

constexpr std::size_t no_input = std::numeric_limits<std::size_t>::max();

// One step while it is taken: the recording read and what the step said.
struct input_reading {
    std::unique_ptr<recording> recording_read;
    console report;
    bool went_well = false;
    std::atomic<bool> finished{false};
};

// The inputs of the reading in progress, for say_unshown_reports. Only the
// thread that reads an input touches its report until it is finished.
struct reading_progress {
    std::mutex printing;
    input_reading* inputs = nullptr;
    std::size_t printed = 0;
};
reading_progress progress;
thread_local std::size_t input_read_here = no_input;

// Carries out one step on its own console: reads the file, or says what
// stands in its place. Returns whether the step went as it should.
bool take_step(const input_step& step, recording& target, console& said)
{
    switch (step.what) {
    case input_step::kind::read:
        return read_hrm_file(step.path.c_str(), target, said);
    case input_step::kind::nothing_found:
        say_no_file_matches(said, step.path);
        return false;
    case input_step::kind::not_hrm_file:
        say_not_hrm_file(said, step.path);
        return false;
    case input_step::kind::same_file:
        say_same_file_read_once(said, step.path, step.first_path);
        return true;
    }
    return false;
}

// Keeps a recording that was read, unless it holds nothing to join.
void take_recording(std::unique_ptr<recording> candidate, recording_list& recordings, console& said)
{
    if (!holds_recording(*candidate)) {
        // An empty file would otherwise sort first and give the joined file
        // its blank header.
        say_holds_no_recording(said, candidate->path);
        return;
    }
    recordings.push_back(std::move(candidate));
}

// Read one after the other, the inputs before the one being read here would
// have reported in full, and this one as far as it came. An earlier input
// still being read on another thread cannot be shown; nor can any input when
// memory runs out on a thread that does not read.
void say_unshown_reports(console& said)
{
    if (input_read_here == no_input)
        return;
    const std::lock_guard<std::mutex> lock(progress.printing);
    for (std::size_t i = progress.printed; i <= input_read_here; ++i) {
        const input_reading& input = progress.inputs[i];
        if (i == input_read_here || input.finished)
            said.repeat(input.report);
    }
}

} // namespace

read_result read_inputs(const std::vector<input_step>& steps, unsigned thread_count, console& said)
{
    read_result result;
    std::unique_ptr<input_reading[]> inputs(new input_reading[steps.size()]);
    {
        const std::lock_guard<std::mutex> lock(progress.printing);
        progress.inputs = inputs.get();
        progress.printed = 0;
    }
    set_unshown_reports(say_unshown_reports);
    auto read = [&](std::size_t i) {
        input_read_here = i;
        input_reading& input = inputs[i];
        input.recording_read = std::make_unique<recording>();
        input.went_well = take_step(steps[i], *input.recording_read, input.report);
        input.finished = true;
        input_read_here = no_input;
    };
    auto take = [&](std::size_t i) {
        {
            const std::lock_guard<std::mutex> lock(progress.printing);
            said.repeat(inputs[i].report);
            progress.printed = i + 1;
        }
        inputs[i].report.clear();
        result.failed = result.failed || !inputs[i].went_well;
        if (inputs[i].went_well && steps[i].what == input_step::kind::read)
            take_recording(std::move(inputs[i].recording_read), result.recordings, said);
        inputs[i].recording_read.reset();
    };
    {
        ordered_work work(std::min<std::size_t>(thread_count, steps.size()), steps.size());
        work.perform(steps.size(), read, take);
    }
    set_unshown_reports(nullptr);
    const std::lock_guard<std::mutex> lock(progress.printing);
    progress.inputs = nullptr;
    return result;
}
