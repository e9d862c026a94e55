// Writing an output file whole or not at all.
#pragma once

#include <string>

#include "console.h"
#include "output_buffer.h"
#include "replacing_file.h"
#include "run_messages.h"

// Calls write(out) with an output_buffer in front of a new file that replaces
// the one at path only once everything was written; write returns why it
// could not write all, or an empty text. Says why the file could not be
// written, and returns whether it was. The caller sets up whatever write
// needs before, so that running out of memory leaves no file behind.
template <typename writing>
bool write_whole_file(const std::string& path, file_content content, console& said, writing write)
{
    replacing_file file(path.c_str(), content);
    output_buffer out(file, replacing_file::buffer_size);
    const std::string refusal = write(out);
    if (!refusal.empty() || !out.flush() || !file.commit()) {
        say_couldnt_write_file(said, path, refusal.empty() ? file.failure_reason() : refusal);
        return false;
    }
    return true;
}
