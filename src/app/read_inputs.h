// Reading the input recordings, several at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "input_list.h"
#include "recording.h"

struct read_result {
    // Those that could be read and hold a recording, in the order of the
    // steps.
    recording_list recordings;
    // Whether an argument found nothing, named a file that is no HRM file,
    // or a file could not be opened or read.
    bool failed = false;
};

// Reads the files of the steps, on up to thread_count threads. The console
// shows what reading each file said, and what the other steps say in their
// place, in the order of the steps, exactly as reading them one after the
// other would.
read_result read_inputs(const std::vector<input_step>& steps, unsigned thread_count, console& said);
