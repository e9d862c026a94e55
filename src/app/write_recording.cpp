/*
 * The writer is built before write_whole_file opens the file, and the lambda never refuses, so
 * only a failed flush or commit is reported.
 */
#include "write_recording.h"

#include "hrm_writer.h"
#include "whole_file.h"

bool write_recording(const recording& joined, const char* path, unsigned thread_count, console& said)
{
    hrm_writer writer(joined, thread_count);
    return write_whole_file(path, file_content::text, said, [&](output_buffer& out) {
        writer.write(out, said);
        return std::string();
    });
}
