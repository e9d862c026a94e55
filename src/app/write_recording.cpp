#include "write_recording.h"

#include "hrm_writer.h"
#include "replacing_file.h"
#include "run_messages.h"

bool write_recording(const recording& joined, const char* path, unsigned thread_count, console& said)
{
    // The writer sets up its threads and buffers before the file is
    // created, so that running out of memory leaves no file behind.
    hrm_writer writer(joined, thread_count);
    replacing_file file(path);
    output_buffer out(file, replacing_file::buffer_size);
    writer.write(out, said);
    if (!out.flush() || !file.commit()) {
        say_couldnt_write_file(said, path, file.failure_reason());
        return false;
    }
    return true;
}
