#include "write_workout.h"

#include "export_messages.h"
#include "export_refusal.h"
#include "run_messages.h"
#include "whole_file.h"
#include "workout.h"
#include "workout_writer.h"

namespace {

// The zone the monitor's clock was set to, as the user gives it or as the
// machine's is, and the sport. A picture shows the monitor's clock as read,
// whatever zone it was in.
workout_options options_for(export_format format, const workout_choices& chosen, unsigned thread_count)
{
    workout_options options;
    options.threads = thread_count;
    options.value_figures = has_value_figures(format);
    if (!holds_real_times(format))
        options.zone = time_zone::fixed_offset(0);
    else if (chosen.utc_offset_minutes)
        options.zone = time_zone::fixed_offset(*chosen.utc_offset_minutes);
    options.chosen_sport = chosen.chosen_sport;
    return options;
}

} // namespace

bool write_workout(export_format format, const recording& joined, const std::vector<joined_part>& parts,
    const workout_choices& chosen, const std::string& path, unsigned thread_count, console& said)
{
    const bool real_times = holds_real_times(format);
    const workout source(joined, parts, options_for(format, chosen, thread_count));
    if (real_times ? !can_write_workout(source, path, said) : !can_draw_workout(source, path, said))
        return false;
    say_writing_joined(said, path);
    if (!source.series().described_by_smode)
        say_only_heart_rate(said);
    const std::unique_ptr<workout_writer> writer = make_workout_writer(format, source, thread_count);
    return write_whole_file(path, file_content::bytes, said, [&](output_buffer& out) -> std::string {
        const long long left_out = writer->write(out);
        if (left_out > 0)
            say_values_left_out(said, left_out, format_name(format));
        return writer->wrote_whole_workout() ? "" : workout_too_long;
    });
}
