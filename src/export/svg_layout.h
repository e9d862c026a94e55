// Where the parts of the picture stand, top to bottom: the title, the rows
// of join labels, one panel for each series, the time axis and one line for
// each part; and the rows that the join labels take.
#pragma once

#include <cstddef>
#include <vector>

namespace picture_size {
constexpr double width = 1200;
// The panels, and the time axis below them, span from plot_left to
// plot_right; the y values and captions stand left of them.
constexpr double plot_left = 64;
constexpr double plot_right = width - 16;
constexpr double panel_height = 120;
// Text is 12 px high, labels 11 px; an average character of the generic
// sans-serif fonts is a little over half as wide as it is high.
constexpr double label_character_width = 6.6;
} // namespace picture_size

struct panel_box {
    double top = 0;
    double bottom = 0;
};

struct picture_layout {
    double title_baseline = 0;
    // The first row of join labels; each row below it stands
    // label_row_height lower.
    double first_label_baseline = 0;
    std::vector<panel_box> panels;
    // The time axis: the labels of its ticks, and the dates below them.
    double tick_baseline = 0;
    double date_baseline = 0;
    // The lines of the parts, part_line_height apart.
    double first_part_baseline = 0;
    double height = 0;

    static constexpr double label_row_height = 14;
    static constexpr double part_line_height = 16;

    double label_baseline(int label_row) const { return first_label_baseline + label_row * label_row_height; }
    double panels_top() const { return panels.front().top; }
    double panels_bottom() const { return panels.back().bottom; }
};

picture_layout lay_out(int label_rows, std::size_t panel_count, bool dated_ticks, std::size_t part_lines);

// A join label: it starts at x, right of its join line, unless that would
// run past the picture's right edge; then it ends at x, left of the line.
struct placed_label {
    double x = 0;
    double width = 0;
    bool left_of_line = false;
    int row = 0;
};

// Places labels of these widths at these x (in order of x) in rows, each in
// the first row where it does not run into the label before it. Returns
// them with their rows.
std::vector<placed_label> place_labels(const std::vector<double>& xs, const std::vector<double>& widths);

// How many rows the placed labels take.
int rows_taken(const std::vector<placed_label>& labels);
