#include "read_inputs.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <mutex>

#include "ordered_work.h"

namespace {

constexpr std::size_t no_input = std::numeric_limits<std::size_t>::max();

// One input while it is read: its record and what reading it reported.
struct input_reading {
    std::unique_ptr<fileinfo> record;
    std::string report;
    int result = 0;
    std::atomic<bool> finished{false};
};

// The inputs of the reading in progress, for print_unprinted_reports. Only
// the thread that reads an input touches its report until it is finished.
struct reading_progress {
    std::mutex printing;
    input_reading* inputs = nullptr;
    std::size_t printed = 0;
};
reading_progress progress;
thread_local std::size_t input_read_here = no_input;

void print_report(const input_reading& input)
{
    std::fputs(input.report.c_str(), stdout);
}

} // namespace

void read_inputs(const std::vector<std::string>& names, unsigned thread_count,
                 void (*take_record)(std::unique_ptr<fileinfo> record))
{
    std::unique_ptr<input_reading[]> inputs(new input_reading[names.size()]);
    {
        const std::lock_guard<std::mutex> lock(progress.printing);
        progress.inputs = inputs.get();
        progress.printed = 0;
    }
    auto read = [&](std::size_t i) {
        input_read_here = i;
        input_reading& input = inputs[i];
        input.report.reserve(names[i].size() + 64);
        input.record = std::make_unique<fileinfo>();
        input.result = input.record->read_file(names[i].c_str(), input.report);
        input.finished = true;
        input_read_here = no_input;
    };
    auto take = [&](std::size_t i) {
        {
            const std::lock_guard<std::mutex> lock(progress.printing);
            print_report(inputs[i]);
            progress.printed = i + 1;
        }
        inputs[i].report = std::string();
        if (inputs[i].result == 0)
            take_record(std::move(inputs[i].record));
        inputs[i].record.reset();
    };
    {
        ordered_work work(std::min<std::size_t>(thread_count, names.size()), names.size());
        work.run(names.size(), read, take);
    }
    const std::lock_guard<std::mutex> lock(progress.printing);
    progress.inputs = nullptr;
}

// Read one after the other, the inputs before the one being read here would
// have reported in full, and this one as far as it came. An earlier input
// still being read on another thread cannot be shown; nor can any input when
// memory runs out on a thread that does not read.
void print_unprinted_reports()
{
    if (input_read_here == no_input)
        return;
    const std::lock_guard<std::mutex> lock(progress.printing);
    for (std::size_t i = progress.printed; i <= input_read_here; ++i) {
        const input_reading& input = progress.inputs[i];
        if (i == input_read_here || input.finished)
            print_report(input);
    }
}
