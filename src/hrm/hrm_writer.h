// Writing recordings as HRM files.
#pragma once

#include <memory>
#include <string>

#include "console.h"
#include "output_buffer.h"
#include "recording.h"

class hrdata_text;

// Writes one recording. Everything writing needs, threads and buffers, is
// set up when the writer is constructed, so that the caller can create its
// output after that: running out of memory then never leaves a part-written
// output behind.
class hrm_writer {
public:
    // The [HRData] rows are formatted on up to thread_count threads.
    hrm_writer(const recording& written, unsigned thread_count);
    hrm_writer(const hrm_writer&) = delete;
    hrm_writer& operator=(const hrm_writer&) = delete;
    ~hrm_writer();

    // Writes the recording, section by section, into out; says on the
    // console what cannot be written.
    void write(output_buffer& out, console& said);

private:
    const recording& source;
    std::unique_ptr<hrdata_text> rows;
};

// Appends the recording to text, byte for byte as hrm_writer writes it.
void write_hrm_text(const recording& source, std::string& text, console& said);
