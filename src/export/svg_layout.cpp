/*
 * Computes the picture's vertical positions with one running y, and puts join labels in rows
 * first-fit. The label row count comes from rows_taken on the result of place_labels. lay_out
 * needs that count first, because the label rows stand between the title and the panels and push
 * everything below them down.
 */
#include "svg_layout.h"

#include <algorithm>

namespace {

constexpr double title_baseline = 26;
constexpr double labels_top = 40;
constexpr double label_text_height = 11;
constexpr double gap_above_panels = 8;
constexpr double gap_between_panels = 16;
constexpr double tick_label_drop = 16;
constexpr double date_label_drop = 14;
constexpr double gap_above_parts = 26;
constexpr double bottom_margin = 12;
// Room between a label and the next in its row, and between a label and
// its line.
constexpr double label_spacing = 8;
constexpr double label_offset = 3;

} // namespace

picture_layout lay_out(int label_rows, std::size_t panel_count, bool dated_ticks, std::size_t part_lines)
{
    picture_layout layout;
    layout.title_baseline = title_baseline;
    layout.first_label_baseline = labels_top + label_text_height;
    // With 2 label rows this gives 40 + 2 × 14 + 8 = 76. The first panel then spans 76 to 196 and
    // the second 212 to 332.
    double y = labels_top + label_rows * picture_layout::label_row_height + gap_above_panels;
    for (std::size_t i = 0; i < panel_count; ++i) {
        layout.panels.push_back({y, y + picture_size::panel_height});
        y += picture_size::panel_height + gap_between_panels;
    }
    // There must be at least one panel, because panels_bottom reads the last one. y restarts from
    // that bottom, because the running y already has one gap_between_panels too many past it.
    y = layout.panels_bottom();
    layout.tick_baseline = y + tick_label_drop;
    layout.date_baseline = layout.tick_baseline + date_label_drop;
    // Without dates the part lines follow the tick labels directly, with no room left for a date
    // line.
    y = dated_ticks ? layout.date_baseline : layout.tick_baseline;
    layout.first_part_baseline = y + gap_above_parts;
    // The height leaves part_lines × 16 below the first part's baseline, plus the bottom margin.
    const double last_part_baseline =
        layout.first_part_baseline + static_cast<double>(part_lines) * picture_layout::part_line_height;
    layout.height = last_part_baseline + bottom_margin;
    return layout;
}

std::vector<placed_label> place_labels(const std::vector<double>& xs, const std::vector<double>& widths)
{
    std::vector<placed_label> labels;
    // Where the last label of each row ends.
    std::vector<double> row_ends;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        placed_label label;
        label.width = widths[i];
        // A label goes left of its line only when it would otherwise end past the picture width.
        // For example, a line at 1150 with a 66 px label gives 1150 + 3 + 66 = 1219 > 1200. Its x
        // becomes 1147, where the label ends.
        label.left_of_line = xs[i] + label_offset + widths[i] > picture_size::width;
        label.x = label.left_of_line ? xs[i] - label_offset : xs[i] + label_offset;
        const double start = label.left_of_line ? label.x - label.width : label.x;
        const double end = label.left_of_line ? label.x : label.x + label.width;
        // The label takes the topmost row whose last label ends at least 8 px before this label
        // starts; otherwise a new row opens below. Labels come in order of x, so keeping each
        // row's last end is enough. xs and widths must be the same length.
        const auto free = std::find_if(
            row_ends.begin(), row_ends.end(), [start](double row_end) { return row_end + label_spacing <= start; });
        label.row = static_cast<int>(free - row_ends.begin());
        if (free == row_ends.end())
            row_ends.push_back(end);
        else
            *free = end;
        labels.push_back(label);
    }
    return labels;
}

int rows_taken(const std::vector<placed_label>& labels)
{
    // No labels give 0 rows, so lay_out leaves no room for label rows.
    int rows = 0;
    for (const placed_label& label : labels)
        rows = std::max(rows, label.row + 1);
    return rows;
}
