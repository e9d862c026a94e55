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

// What was done to bring a later part to the first part's interval and
// units.
struct part_changes {
    bool resampled = false;
    unit_change units = unit_change::none;
};

// A later part with samples at another interval is resampled to the first
// part's, where it can be. Its columns, SMode and whether it has samples stay
// as they were, so the column plan made before still holds.
part_changes bring_to_first(recording& part, const part_facts& own, const part_facts& first)
{
    part_changes changes;
    changes.resampled = own.columns.has_samples && own.interval != first.interval
        && resample(part.hrdata, own.interval, first.interval);
    changes.units = unit_change_for(own.columns.smode, first.columns.smode, own.columns.described);
    return changes;
}

bool starts_before_end(const part_facts& part, const part_facts& previous)
{
    return part.has_start && previous.has_start && part.start < previous.end;
}

void warn_about_differences(const part_facts& part, const part_facts& first, const part_facts& previous,
    const part_changes& changes, console& said)
{
    const smode_info& own = part.columns.smode;
    const smode_info& first_smode = first.columns.smode;
    if (changes.resampled)
        say_samples_resampled(said, part.path, part.interval, first.interval);
    else if (part.interval != first.interval)
        say_other_interval(said, part.path, part.interval, first.interval);
    if (changes.units != unit_change::none)
        say_units_converted(said, part.path, part.smode_text);
    else if (own.known && first_smode.known && own.units != first_smode.units)
        say_other_units(said, part.path, part.smode_text);
    if (starts_before_end(part, previous))
        say_starts_before_end(said, part.path, previous.path);
}

} // namespace

std::vector<joined_part> join_recordings(recording_list& parts, recording& result, console& said)
{
    std::vector<joined_part> placed_parts;
    std::vector<part_facts> facts;
    for (const auto& part : parts)
        facts.push_back(facts_of(*part));
    const column_plan plan = plan_columns(columns_of_all(facts));
    recording_join join(result, said);
    std::size_t samples_before = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        recording& part = *parts[i];
        const part_facts& own = facts[i];
        joined_part placed = as_read(part);
        say_adding_data(said, own.path);
        placed.zero_series = missing_kinds(own.columns, plan);
        warn_about_columns(own, plan, placed.zero_series, said);
        placed.first_sample = samples_before;
        placed.first_lap = result.lap_count;
        const column_map columns = columns_for(own.columns, plan);
        // The result takes over the part's samples instead of copying them,
        // so that the samples are held once, and the part is released at
        // once.
        if (i == 0) {
            placed.sample_count = part.hrdata.size();
            join.start_with(std::move(part), columns);
        } else {
            const part_changes changes = bring_to_first(part, own, facts.front());
            warn_about_differences(own, facts.front(), facts[i - 1], changes, said);
            placed.resampled = changes.resampled;
            placed.converted = changes.units != unit_change::none;
            placed.overlap = starts_before_end(own, facts[i - 1]);
            placed.sample_count = part.hrdata.size();
            join.append(std::move(part), columns, {changes.units, own.columns.smode});
        }
        placed.lap_count = result.lap_count - placed.first_lap;
        samples_before += placed.sample_count;
        parts[i].reset();
        placed_parts.push_back(std::move(placed));
    }
    set_joined_columns(result, plan);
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
