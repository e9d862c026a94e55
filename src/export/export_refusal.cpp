/*
 * Decides, before any writing, whether the joined workout can be exported. The checks run in a
 * fixed order and stop at the first failure, so only one reason is ever said.
 */
#include "export_refusal.h"

#include "export_messages.h"

namespace {

// A longer pause makes separate workouts: a season as one activity would
// last months.
constexpr long long longest_pause_seconds = 24LL * 60 * 60;

} // namespace

bool can_write_workout(const workout& joined, std::string_view output, console& said)
{
    if (const auto untimed = joined.untimed_part()) {
        say_samples_without_time(said, joined.parts()[*untimed].path, output);
        return false;
    }
    for (const workout_pause& pause : joined.pauses()) {
        // The comparison is strict, so a pause of exactly 86400 seconds still passes.
        if (pause.length() > longest_pause_seconds) {
            say_pause_over_a_day(said, joined.parts()[pause.part].path, output);
            return false;
        }
    }
    if (joined.sample_count() == 0) {
        say_no_samples(said, output);
        return false;
    }
    return true;
}

// Drawing skips the time checks, so only an empty workout is refused.
bool can_draw_workout(const workout& joined, std::string_view output, console& said)
{
    if (joined.sample_count() == 0) {
        say_no_samples(said, output);
        return false;
    }
    return true;
}
