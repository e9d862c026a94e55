#include "join.h"

#include <string>
#include <utility>

#include "calendar.h"
#include "column_plan.h"
#include "join_messages.h"
#include "recording_join.h"
#include "resampling.h"
#include "smoothing.h"
#include "time_text.h"
#include "unit_conversion.h"

namespace {

// What the join compares of a part, read once, and kept once the part itself
// is released.
struct part_facts {
    std::string path;
    int interval = 0;
    std::string smode_text;
    part_columns columns;
    bool has_start = false;
    long long start = 0;
    long long end = 0;
};

part_facts facts_of(const recording& part)
{
    const params& head = part.params;
    part_facts facts{part.path, head.interval, head.smode, columns_of(part)};
    facts.has_start = start_instant(head.date_str, time_str2int(head.starttime_str), facts.start);
    facts.end = facts.start + head.length;
    return facts;
}

std::vector<part_columns> columns_of_all(const std::vector<part_facts>& parts)
{
    std::vector<part_columns> columns;
    for (const part_facts& part : parts)
        columns.push_back(part.columns);
    return columns;
}

// The facts of the part as read, before it joins.
joined_part as_read(const recording& part)
{
    joined_part placed;
    placed.path = part.path;
    placed.date = part.params.date_str;
    placed.start_time = part.params.starttime_str;
    placed.start_tenths = time_str2int(part.params.starttime_str);
    placed.interval = part.params.interval;
    placed.length = part.params.length;
    return placed;
}

void warn_about_columns(const part_facts& part, const column_plan& plan, const std::string& missing, console& said)
{
    if (!part.columns.has_samples)
        return;
    if (!plan.by_kind) {
        if (part.columns.count < plan.count)
            say_fewer_columns(said, part.path, part.columns.count, plan.count);
        return;
    }
    if (!missing.empty())
        say_missing_kinds(said, part.path, missing);
}

// The interval and units that every part is brought to: the first part's,
// or those the user chose. Of the units only whether they are known and
// which they are count.
struct join_target {
    int interval = 0;
    smode_info units;
};

join_target target_of(const part_facts& first, const join_choices& chosen)
{
    join_target target{first.interval, first.columns.smode};
    if (chosen.interval)
        target.interval = *chosen.interval;
    if (chosen.units) {
        target.units.known = true;
        target.units.units = *chosen.units == unit_system::imperial ? '1' : '0';
    }
    return target;
}

// What was done to bring a part to the joined interval and units.
struct part_changes {
    bool resampled = false;
    unit_change units = unit_change::none;
    // Whether the conversion changed any value, judged on the values as read.
    bool values_changed = false;
};

// A part with samples at another interval is resampled to the joined one,
// where it can be, and a part in other units is converted. Its columns, SMode
// and whether it has samples stay as they were, so the column plan made
// before still holds.
part_changes bring_to(recording& part, const part_facts& own, const join_target& target)
{
    part_changes changes;
    changes.units = unit_change_for(own.columns.smode, target.units, own.columns.described);
    changes.values_changed = conversion_changes_values(part, {changes.units, own.columns.smode});
    changes.resampled = own.columns.has_samples && own.interval != target.interval
        && resample(part.hrdata, own.interval, target.interval);
    return changes;
}

bool starts_before_end(const part_facts& part, const part_facts& previous)
{
    return part.has_start && previous.has_start && part.start < previous.end;
}

// A conversion that changes nothing, as that of a part with heart rate
// alone, is not worth a word.
void warn_about_interval_and_units(
    const part_facts& part, const join_target& target, const part_changes& changes, console& said)
{
    const smode_info& own = part.columns.smode;
    if (changes.resampled)
        say_samples_resampled(said, part.path, part.interval, target.interval);
    else if (part.interval != target.interval)
        say_other_interval(said, part.path, part.interval, target.interval);
    if (changes.units != unit_change::none) {
        if (changes.values_changed)
            say_units_converted(said, part.path, part.smode_text);
    } else if (own.known && target.units.known && own.units != target.units.units) {
        say_other_units(said, part.path, part.smode_text);
    }
}

// The joined [Params] say what the user chose: the interval, and the units
// where the joined SMode is known.
void set_chosen_values(recording& joined, const join_choices& chosen, const join_target& target)
{
    if (chosen.interval)
        joined.params.interval = target.interval;
    if (chosen.units && read_smode(joined.params.smode).known)
        joined.params.smode[smode_units_position] = target.units.units;
}

// What the join knows before the first part joins: the facts of every part,
// the columns of the joined samples, and what the parts are brought to.
struct join_setup {
    std::vector<part_facts> facts;
    column_plan plan;
    join_target target;
};

// Says what the join does with the part at index i and notes it in placed:
// what is said of the first part's interval and units leads its "Adding
// data" line, as the joined data's own are the first part's unless the user
// chose others; that of a later part follows its column lines.
void say_what_is_done(
    const join_setup& setup, std::size_t i, const part_changes& changes, joined_part& placed, console& said)
{
    const part_facts& own = setup.facts[i];
    if (i == 0)
        warn_about_interval_and_units(own, setup.target, changes, said);
    say_adding_data(said, own.path);
    placed.zero_series = missing_kinds(own.columns, setup.plan);
    warn_about_columns(own, setup.plan, placed.zero_series, said);
    placed.resampled = changes.resampled;
    placed.converted = changes.units != unit_change::none;
    if (i == 0)
        return;
    warn_about_interval_and_units(own, setup.target, changes, said);
    placed.overlap = starts_before_end(own, setup.facts[i - 1]);
    if (placed.overlap)
        say_starts_before_end(said, own.path, setup.facts[i - 1].path);
}

} // namespace

std::vector<joined_part> join_recordings(
    recording_list& parts, recording& result, console& said, const join_choices& chosen)
{
    std::vector<joined_part> placed_parts;
    if (parts.empty())
        return placed_parts;
    join_setup setup;
    for (const auto& part : parts)
        setup.facts.push_back(facts_of(*part));
    setup.plan = plan_columns(columns_of_all(setup.facts));
    setup.target = target_of(setup.facts.front(), chosen);
    recording_join join(result, said);
    std::size_t samples_before = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        recording& part = *parts[i];
        const part_facts& own = setup.facts[i];
        joined_part placed = as_read(part);
        const part_changes changes = bring_to(part, own, setup.target);
        say_what_is_done(setup, i, changes, placed, said);
        placed.first_sample = samples_before;
        placed.first_lap = result.lap_count;
        placed.sample_count = part.hrdata.size();
        const column_map columns = columns_for(own.columns, setup.plan);
        const part_unit_change units{changes.units, own.columns.smode};
        // The result takes over the part's samples instead of copying them,
        // so that the samples are held once, and the part is released at
        // once.
        if (i == 0)
            join.start_with(std::move(part), columns, units);
        else
            join.append(std::move(part), columns, units);
        placed.lap_count = result.lap_count - placed.first_lap;
        samples_before += placed.sample_count;
        parts[i].reset();
        placed_parts.push_back(std::move(placed));
    }
    set_joined_columns(result, setup.plan);
    set_chosen_values(result, chosen, setup.target);
    return placed_parts;
}

void smooth_joined_power(recording& result, int window, console& said)
{
    if (window <= 0)
        return;
    const smode_info info = read_smode(result.params.smode);
    if (result.has_samples() && matches_smode(info, result)) {
        if (!has_column(info, power)) {
            say_no_power_column(said);
            return;
        }
        say_smoothing_power(said, window);
        smooth_column(result.hrdata, window, column_index(info, power));
        return;
    }
    if (result.hrd_cols > power_column) {
        say_smoothing_power(said, window);
        smooth_column(result.hrdata, window, power_column);
    }
}
