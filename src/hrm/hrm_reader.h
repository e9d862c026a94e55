// Reading HRM files into recordings.
#pragma once

#include <string>

#include "console.h"
#include "recording.h"

// Reads the regular file at path into the fresh recording target, which
// keeps path. Says "Reading file" and the date and start time the file
// gives, or why it could not be opened or read; returns false then. A
// recording whose Length promises samples that it does not hold, as one cut
// short would, is warned about.
bool read_hrm_file(const char* path, recording& target, console& said);

// Reads the regular file at path into the fresh recording target as
// read_hrm_file does, without a word, but keeps at most its first sample:
// enough to tell which recording the file holds, in little memory however
// large it is. Returns false when it cannot be opened or read.
bool identify_hrm_file(const char* path, recording& target);

// Reads an HRM text into the fresh recording as read_hrm_file reads a file's
// contents, saying the date and start time; the path stays as it is.
void read_hrm_text(std::string text, recording& target, console& said);
