#include "write_workout.h"

#include "export_messages.h"
#include "export_refusal.h"
#include "replacing_file.h"
#include "run_messages.h"
#include "workout.h"
#include "workout_writer.h"

bool write_workout(export_format format, const recording& joined, const std::vector<joined_part>& parts,
    const std::string& path, unsigned thread_count, console& said)
{
    const workout source(joined, parts, workout_options{});
    if (!can_write_workout(source, path, said))
        return false;
    say_writing_joined(said, path);
    if (!source.series().described_by_smode)
        say_only_heart_rate(said);
    const std::unique_ptr<workout_writer> writer = make_workout_writer(format, source, thread_count);
    replacing_file file(path.c_str(), file_content::bytes);
    output_buffer out(file, replacing_file::buffer_size);
    const long long left_out = writer->write(out);
    if (left_out > 0)
        say_values_left_out(said, left_out, format_name(format));
    if (!writer->wrote_whole_workout() || !out.flush() || !file.commit()) {
        say_couldnt_write_file(said, path);
        return false;
    }
    return true;
}
