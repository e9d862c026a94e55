// Reading the input recordings, several at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fileinfo.h"

// Reads the named files into records, on up to thread_count threads. In the
// order of the names, on the calling thread, it prints what reading each file
// reported, exactly as reading them one after the other prints it, and hands
// the record of each file that could be read to take_record, which may print
// more.
void read_inputs(const std::vector<std::string>& names, unsigned thread_count,
                 void (*take_record)(std::unique_ptr<fileinfo> record));

// For a run that must end while inputs are being read (out of memory):
// prints, in order, what the inputs read so far and the one being read on
// this thread have reported but is not printed yet.
void print_unprinted_reports();
