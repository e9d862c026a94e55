#include "join.h"

#include <algorithm>
#include <string>
#include <utility>

#include "calendar.h"
#include "join_messages.h"
#include "recording_join.h"
#include "resampling.h"
#include "smode.h"
#include "smoothing.h"
#include "time_text.h"
#include "unit_conversion.h"

namespace {

// The columns of the joined samples. By kind, each part's columns go where
// the joined SMode puts their kind; otherwise they keep their positions.
struct joined_columns {
    bool by_kind = false;
    smode_info joined; // by kind: the union of the parts' series
    int count = 0;
};

// What a later part is compared with, kept once the part itself is released.
struct part_facts {
    std::string name;
    int interval;
    std::string smode_text;
    smode_info smode;
    bool has_start;
    long long start;
    long long end;
};

part_facts facts_of(const recording& record)
{
    const params& head = record.params;
    part_facts facts{record.path.c_str(), head.interval, head.smode, read_smode(head.smode), false, 0, 0};
    facts.has_start = start_instant(head.date_str, time_str2int(head.starttime_str), facts.start);
    facts.end = facts.start + head.length;
    return facts;
}

bool same_kinds(const smode_info& a, const smode_info& b)
{
    for (int kind = 0; kind < optional_kind_count; ++kind) {
        if (has_column(a, static_cast<column_kind>(kind)) != has_column(b, static_cast<column_kind>(kind)))
            return false;
    }
    return true;
}

// Parts whose SModes all describe their rows, and whose kinds of columns
// differ, are matched by kind; anything else keeps its positions, so that no
// column of any part is cut away.
joined_columns plan_columns(const recording_list& inputs)
{
    joined_columns plan;
    bool all_described = true;
    bool kinds_differ = false;
    bool seen_samples = false;
    smode_info first_with_samples;
    for (const auto& input : inputs) {
        plan.count = std::max(plan.count, input->hrd_cols);
        all_described = all_described && matches_smode(*input);
        if (!input->has_samples())
            continue;
        const smode_info info = read_smode(input->params.smode);
        if (!seen_samples)
            first_with_samples = info;
        seen_samples = true;
        kinds_differ = kinds_differ || !same_kinds(first_with_samples, info);
        for (int flag = 0; flag < series_flag_count; ++flag)
            plan.joined.series[flag] = plan.joined.series[flag] || info.series[flag];
    }
    plan.by_kind = all_described && kinds_differ;
    if (plan.by_kind) {
        plan.joined.known = true;
        plan.count = column_count(plan.joined);
    }
    return plan;
}

column_map columns_for(const recording& part, const joined_columns& plan)
{
    column_map columns{{0, -1, -1, -1, -1, -1}};
    if (plan.by_kind) {
        const smode_info own = read_smode(part.params.smode);
        for (int kind = 0; kind < optional_kind_count; ++kind) {
            const auto current = static_cast<column_kind>(kind);
            if (has_column(own, current))
                columns.target[column_index(own, current)] = column_index(plan.joined, current);
        }
        return columns;
    }
    // Values past a part's own columns are not data of the part: where the
    // joined data has more columns, those read 0.
    const int own_count = std::clamp(part.hrd_cols, 1, sample_columns);
    if (own_count >= plan.count)
        return same_columns;
    for (int i = 1; i < own_count; ++i)
        columns.target[i] = i;
    return columns;
}

void warn_about_columns(const recording& part, const joined_columns& plan, console& said)
{
    if (!part.has_samples())
        return;
    if (!plan.by_kind) {
        if (part.hrd_cols < plan.count)
            say_fewer_columns(said, part.path, part.hrd_cols, plan.count);
        return;
    }
    const smode_info own = read_smode(part.params.smode);
    std::string missing;
    for (int kind = 0; kind < optional_kind_count; ++kind) {
        const auto current = static_cast<column_kind>(kind);
        if (has_column(plan.joined, current) && !has_column(own, current))
            missing += (missing.empty() ? "" : ", ") + std::string(column_kind_name(current));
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
bool resample_to_first(recording& part, const part_facts& first)
{
    return part.has_samples() && part.params.interval != first.interval
        && resample(part.hrdata, part.params.interval, first.interval);
}

void warn_about_differences(const part_facts& part, const part_facts& first, const part_facts& previous,
    const part_changes& changes, console& said)
{
    if (changes.resampled)
        say_samples_resampled(said, part.name, part.interval, first.interval);
    else if (part.interval != first.interval)
        say_other_interval(said, part.name, part.interval, first.interval);
    if (changes.units != unit_change::none)
        say_units_converted(said, part.name, part.smode_text);
    else if (part.smode.known && first.smode.known && part.smode.units != first.smode.units)
        say_other_units(said, part.name, part.smode_text);
    if (part.has_start && previous.has_start && part.start < previous.end)
        say_starts_before_end(said, part.name, previous.name);
}

// The joined SMode is the first part's, with the union of the series.
void set_joined_columns(recording& result, const joined_columns& plan)
{
    result.hrd_cols = plan.count;
    if (!plan.by_kind)
        return;
    for (int flag = 0; flag < series_flag_count; ++flag)
        result.params.smode[flag] = plan.joined.series[flag] ? '1' : '0';
}

} // namespace

void join_recordings(recording_list& inputs, recording& result, console& said)
{
    if (inputs.empty())
        return;
    recording_join join(result, said);
    const joined_columns plan = plan_columns(inputs);
    const part_facts first = facts_of(*inputs.front());
    part_facts previous = first;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        auto& input = inputs[i];
        say_adding_data(said, input->path);
        warn_about_columns(*input, plan, said);
        const column_map columns = columns_for(*input, plan);
        // The result takes over the input's samples instead of copying them,
        // so that the samples are held once, and the input is released at
        // once.
        if (i == 0) {
            join.start_with(std::move(*input), columns);
        } else {
            const part_facts current = facts_of(*input);
            part_changes changes;
            changes.resampled = resample_to_first(*input, first);
            changes.units = unit_change_for(current.smode, first.smode, matches_smode(*input));
            warn_about_differences(current, first, previous, changes, said);
            join.append(std::move(*input), columns, changes.units);
            previous = current;
        }
        input.reset();
    }
    set_joined_columns(result, plan);
}

void smooth_joined_power(recording& result, int window, console& said)
{
    if (window <= 0)
        return;
    if (result.has_samples() && matches_smode(result)) {
        const smode_info info = read_smode(result.params.smode);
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
