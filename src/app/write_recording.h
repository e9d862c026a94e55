// Writing a recording to a file that it replaces whole or not at all.
#pragma once

#include "console.h"
#include "recording.h"

// Writes the joined recording as an HRM file at path, its rows formatted on up to
// thread_count threads. A file at path is replaced only once the whole
// recording is written. Returns false after saying why it could not.
bool write_recording(const recording& joined, const char* path, unsigned thread_count, console& said);
