// The command-line driver: collects the input recordings that the arguments
// name, orders them by date and start time, joins them, optionally smooths
// the power column and writes "total.hrm".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "dir_search.h"
#include "fileinfo.h"
#include "input_rules.h"
#include "join.h"
#include "int_text.h"
#include "ordered_work.h"
#include "read_inputs.h"
#include "startup.h"

namespace {

struct input_entry {
    std::unique_ptr<fileinfo> record;
    std::unique_ptr<input_entry> next;
};

int interpolation_samples = 0;
int filecount = 0;
std::unique_ptr<input_entry> first;
input_entry* last = nullptr;

const char version[] = "0.91";
const char date[] = "Feb 18 2003";

void help()
{
    std::printf("\nPulsemeld v%s, compiled %s", version, date);
    std::fputs("\nWritten by the Pulsemeld developers <pulsemeld@users.noreply.example.org>", stdout);
    std::fputs("\n\nUsage: \"Pulsemeld <filespec1> <filespec2> [...] [/i<x>]\"", stdout);
    std::fputs("\n\n/i<x>  interpolate power data (with <x> = number of samples)", stdout);
    std::fputs("\n\nWildcards (i.e. \"*.hrm\") are allowed.", stdout);
    std::fputs("\nOnly HRM-files will be parsed.", stdout);
    std::fputs("\n\nThe data is automatically ordered by date and time.", stdout);
    std::fputs("\n\nUse this utility at your own risk!", stdout);
}

// Appends the record of an input that was read to the input list, unless it
// holds nothing to join.
void add_file(std::unique_ptr<fileinfo> record)
{
    if (!holds_recording(*record)) {
        // An empty file would otherwise sort first and give the joined file
        // its blank header.
        std::printf("\n! WARNING: \"%s\" holds no recording, it is left out", record->filename);
        return;
    }
    auto entry = std::make_unique<input_entry>();
    entry->record = std::move(record);
    input_entry* appended = entry.get();
    if (last == nullptr)
        first = std::move(entry);
    else
        last->next = std::move(entry);
    last = appended;
}

// Collects the names of the input files that arg finds.
void open_files(const char* arg, std::vector<std::string>& names)
{
    if (is_smoothing_option(arg))
        interpolation_samples = read_int(arg + 2);
    for (std::string& name : find_files(arg)) {
        if (is_input_name(name.c_str()))
            names.push_back(std::move(name));
    }
}

// Reads the inputs, several at a time, into the input list; the console
// shows them as if read one after the other.
void read_files(const std::vector<std::string>& names)
{
    filecount = static_cast<int>(names.size());
    read_inputs(names, worker_threads(), add_file);
}

bool asks_for_help(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "-h" || argument == "--help" || argument == "/?")
            return true;
    }
    return false;
}

// Takes the records out of the input list in join order. Recordings with
// equal keys keep the order in which they were read.
std::vector<std::unique_ptr<fileinfo>> ordered_inputs()
{
    std::vector<std::pair<std::string, std::unique_ptr<fileinfo>>> keyed;
    for (input_entry* entry = first.get(); entry != nullptr; entry = entry->next.get())
        keyed.emplace_back(sort_key(*entry->record), std::move(entry->record));
    if (filecount > 1)
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::unique_ptr<fileinfo>> records;
    for (auto& keyed_record : keyed)
        records.push_back(std::move(keyed_record.second));
    return records;
}

// Releases the list from its head, one entry at a time, so that a long list
// is not released by deep recursion.
void release_inputs()
{
    while (first)
        first = std::move(first->next);
    last = nullptr;
}

// Returns the exit status.
int merge_run(bool write_result)
{
    std::fputc('\n', stdout);
    auto result = std::make_unique<fileinfo>();
    std::vector<std::unique_ptr<fileinfo>> inputs = ordered_inputs();
    join_recordings(inputs, *result);
    int status = 0;
    if (write_result) {
        interpolate_joined_power(*result, interpolation_samples);
        std::fputs("\n\nWriting merged data to \"total.hrm\"", stdout);
        if (result->write_file("total.hrm") != 0)
            status = 1;
    }
    release_inputs();
    std::fputc('\n', stdout);
    return status;
}

// Running out of memory ends the run before anything is written, so that an
// existing "total.hrm" stays as it was.
[[noreturn]] void out_of_memory()
{
    print_unprinted_reports();
    std::fputs("\n! ERROR: out of memory\n", stdout);
    std::fflush(stdout);
    std::_Exit(1);
}

// Whether everything printed reached standard output. A console that could
// not be written (a full disk behind a redirection, a reader that has gone
// away) must not pass for success; it is said on standard error, which may
// still work.
bool console_written()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fputs("pulsemeld: couldn't write to standard output\n", stderr);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    std::set_new_handler(out_of_memory);
    // The thread library reports a thread it cannot start for want of
    // memory by an exception, which nothing here catches; such a run ends as
    // one that runs out of memory does.
    std::set_terminate(out_of_memory);
    const std::vector<std::string> arguments = start_up(argc, argv);
    const bool help_asked = arguments.empty() || asks_for_help(arguments);
    if (help_asked) {
        help();
    } else {
        std::vector<std::string> names;
        for (const std::string& argument : arguments)
            open_files(argument.c_str(), names);
        read_files(names);
    }
    const int status = merge_run(!help_asked);
    return console_written() ? status : 1;
}
