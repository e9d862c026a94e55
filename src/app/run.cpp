#include "run.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dir_search.h"
#include "input_rules.h"
#include "join.h"
#include "read_inputs.h"
#include "version.h"
#include "worker_threads.h"
#include "write_recording.h"

namespace {

using recording_list = std::vector<std::unique_ptr<recording>>;

// The names of the input files that the patterns find, in order.
std::vector<std::string> input_names(const std::vector<std::string>& patterns)
{
    std::vector<std::string> names;
    for (const std::string& pattern : patterns) {
        for (std::string& name : find_files(pattern)) {
            if (is_input_name(name.c_str()))
                names.push_back(std::move(name));
        }
    }
    return names;
}

// The recordings in join order. Recordings with equal keys keep the order in
// which they were read.
recording_list in_join_order(recording_list records)
{
    std::vector<std::pair<std::string, std::unique_ptr<recording>>> keyed;
    keyed.reserve(records.size());
    for (auto& record : records) {
        std::string key = sort_key(*record);
        keyed.emplace_back(std::move(key), std::move(record));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    recording_list ordered;
    ordered.reserve(keyed.size());
    for (auto& keyed_record : keyed)
        ordered.push_back(std::move(keyed_record.second));
    return ordered;
}

} // namespace

int run(const run_plan& plan, console& said)
{
    if (plan.help) {
        said.help(program_version);
        said.line_end();
        said.line_end();
        return 0;
    }
    recording_list inputs = in_join_order(read_inputs(input_names(plan.patterns), worker_threads(), said));
    said.line_end();
    auto joined = std::make_unique<recording>();
    join_recordings(inputs, *joined, said);
    smooth_joined_power(*joined, plan.smoothing_window, said);
    said.writing_joined(joined_file_name);
    const bool written = write_recording(*joined, joined_file_name, worker_threads(), said);
    said.line_end();
    return written ? 0 : 1;
}
