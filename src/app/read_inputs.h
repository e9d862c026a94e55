// Reading the input recordings, several at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "recording.h"

// Reads the named files, on up to thread_count threads, and returns the
// recordings of those that could be read and hold a recording, in the order
// of the names. The console shows what reading each file said, in the order
// of the names, exactly as reading them one after the other would.
std::vector<std::unique_ptr<recording>> read_inputs(const std::vector<std::string>& names, unsigned thread_count,
                                                    console& said);

// For a run that must end while inputs are being read (out of memory): says,
// in order, what the inputs read so far and the one being read on this
// thread have said but is not shown yet.
void say_unshown_reports(console& said);
