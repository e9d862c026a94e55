/*
 * Decides how several recordings' samples line up when joined. plan_columns turns each part's
 * facts from columns_of into one plan, which columns_for, missing_kinds and set_joined_columns
 * then read. Columns match by kind only when every SMode describes its rows and the parts with
 * samples disagree on kinds; otherwise positions are kept.
 */
#include "column_plan.h"

#include <algorithm>

namespace {

// True when each column kind is present in both SModes or in neither.
bool same_kinds(const smode_info& a, const smode_info& b)
{
    for (const column_kind kind : column_kinds) {
        if (has_column(a, kind) != has_column(b, kind))
            return false;
    }
    return true;
}

} // namespace

part_columns columns_of(const recording& part)
{
    part_columns columns;
    columns.smode = read_smode(part.params.smode);
    columns.described = matches_smode(columns.smode, part);
    columns.has_samples = part.has_samples();
    columns.count = part.hrd_cols;
    return columns;
}

column_plan plan_columns(const std::vector<part_columns>& parts)
{
    column_plan plan;
    bool all_described = true;
    bool kinds_differ = false;
    const part_columns* first_with_samples = nullptr;
    for (const part_columns& part : parts) {
        plan.count = std::max(plan.count, part.count);
        all_described = all_described && part.described;
        if (!part.has_samples)
            continue;
        if (first_with_samples == nullptr)
            first_with_samples = &part;
        // Only parts with samples are compared, each against the first such part, and only they
        // add series.
        kinds_differ = kinds_differ || !same_kinds(first_with_samples->smode, part.smode);
        for (int flag = 0; flag < series_flag_count; ++flag)
            plan.joined.series[flag] = plan.joined.series[flag] || part.smode.series[flag];
    }
    plan.by_kind = all_described && kinds_differ;
    if (plan.by_kind) {
        plan.joined.known = true;
        plan.count = column_count(plan.joined);
    }
    return plan;
}

column_map columns_for(const part_columns& part, const column_plan& plan)
{
    // Starts with column 0 in place and every other entry -1, an unmapped column that reads 0 once
    // placed.
    column_map columns{{0, -1, -1, -1, -1, -1}};
    if (plan.by_kind) {
        for (const column_kind kind : column_kinds) {
            if (has_column(part.smode, kind))
                columns.target[column_index(part.smode, kind)] = column_index(plan.joined, kind);
        }
        return columns;
    }
    // Values past a part's own columns are not data of the part: where the
    // joined data has more columns, those read 0.
    const int own_count = std::clamp(part.count, 1, sample_columns);
    if (own_count >= plan.count)
        return same_columns;
    // Example: a part with 3 columns in a 5-column plan maps 0, 1 and 2 to themselves and leaves 3
    // and 4 reading 0.
    for (int i = 1; i < own_count; ++i)
        columns.target[i] = i;
    return columns;
}

std::string missing_kinds(const part_columns& part, const column_plan& plan)
{
    std::string missing;
    if (!plan.by_kind || !part.has_samples)
        return missing;
    for (const column_kind kind : column_kinds) {
        if (has_column(plan.joined, kind) && !has_column(part.smode, kind))
            missing += (missing.empty() ? "" : ", ") + std::string(column_kind_name(kind));
    }
    return missing;
}

void set_joined_columns(recording& joined, const column_plan& plan)
{
    joined.hrd_cols = plan.count;
    if (!plan.by_kind)
        return;
    // Only the series flags of the SMode text change; its other characters stay.
    for (int flag = 0; flag < series_flag_count; ++flag)
        joined.params.smode[flag] = plan.joined.series[flag] ? '1' : '0';
}
