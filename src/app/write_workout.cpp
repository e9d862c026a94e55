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
    const bool real_times = holds_real_times(format);
    workout_options options;
    // A picture shows the monitor's clock as read, whatever zone it was in.
    if (!real_times)
        options.zone = time_zone::fixed_offset(0);
    const workout source(joined, parts, options);
    if (real_times ? !can_write_workout(source, path, said) : !can_draw_workout(source, path, said))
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
    if (!out.flush() || !file.commit()) {
        say_couldnt_write_file(said, path);
        return false;
    }
    return true;
}
