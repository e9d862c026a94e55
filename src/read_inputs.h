// Reading the input recordings, several at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fileinfo.h"

// Reads the named files into records, on up to thread_count threads, and
// prints what each one reports in the order of the names, exactly as reading
// them one after the other prints it. Returns the records in that order,
// with a null record for a file that could not be read.
std::vector<std::unique_ptr<fileinfo>> read_inputs(const std::vector<std::string>& names, unsigned thread_count);

// For a run that must end while inputs are being read (out of memory):
// prints, in order, what the inputs read so far and the one being read on
// this thread have reported but is not printed yet.
void print_unprinted_reports();
