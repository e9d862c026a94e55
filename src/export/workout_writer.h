// Writing the joined workout in one of the other formats.
#pragma once

#include <memory>

#include "export_format.h"
#include "output_buffer.h"
#include "workout.h"

class workout_writer {
public:
    virtual ~workout_writer() = default;
    // Writes the whole workout into out. Returns how many values the format
    // cannot hold; those are left out of their samples.
    virtual long long write(output_buffer& out) = 0;
    // False when the last write could not put the whole workout into out,
    // since the format cannot hold that much: out then holds no file to keep.
    virtual bool wrote_whole_workout() const { return true; }
};

// A writer of the workout, which must outlive it, in the format. Every
// thread and buffer it needs is set up here, so that the caller can create
// its output after: running out of memory then never leaves a part-written
// output behind. Rows are formatted on up to thread_count threads.
std::unique_ptr<workout_writer> make_workout_writer(export_format format, const workout& source, unsigned thread_count);
