#include "svg_trace.h"

#include <algorithm>

#include "svg_document.h"
#include "svg_layout.h"
#include "svg_series.h"
#include "svg_time_axis.h"
#include "workout_cursor.h"

void series_trace::start_column(int column, double value)
{
    trace_column added;
    added.column = column;
    added.low = value;
    added.high = value;
    added.joined_to_previous = !columns.empty() && !broken;
    least = columns.empty() ? value : std::min(least, value);
    most = columns.empty() ? value : std::max(most, value);
    columns.push_back(added);
    broken = false;
}

void series_trace::widen_column(double value)
{
    trace_column& here = columns.back();
    if (value < here.low) {
        here.low = value;
        here.low_first = false;
    } else if (value > here.high) {
        here.high = value;
        here.low_first = true;
    }
    least = std::min(least, value);
    most = std::max(most, value);
    broken = false;
}

// Each column is a vertical stroke from the value that came first to the
// other; a column that stands alone, between gaps, with one value is drawn
// one pixel wide, so that a lone reading still shows.
std::string series_trace::path_data(double x_left, double y_bottom, double height, const value_scale& scale) const
{
    const double y_per_unit = height / (scale.high - scale.low);
    const auto y_of = [&](double value) { return y_bottom - (value - scale.low) * y_per_unit; };
    std::string data;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const trace_column& here = columns[i];
        const double first = here.low_first ? here.low : here.high;
        const double second = here.low_first ? here.high : here.low;
        data += here.joined_to_previous ? 'L' : 'M';
        append_svg_number(data, x_left + here.column);
        data += ' ';
        append_svg_number(data, y_of(first));
        if (second != first) {
            data += 'V';
            append_svg_number(data, y_of(second));
        } else if (!here.joined_to_previous && (i + 1 == columns.size() || !columns[i + 1].joined_to_previous)) {
            data += "h1";
        }
    }
    return data;
}

namespace {

int column_at(double x)
{
    const int last_column = static_cast<int>(picture_size::plot_right - picture_size::plot_left) - 1;
    return std::clamp(static_cast<int>(x - picture_size::plot_left), 0, last_column);
}

} // namespace

std::vector<series_trace> trace_workout(
    const workout& source, const time_axis& axis, const std::vector<panel_series>& panels)
{
    std::vector<series_trace> traces(panels.size());
    std::size_t piece = 0;
    for (workout_cursor cursor(source, 0); !cursor.at_end(); cursor.next()) {
        const workout_sample& sample = cursor.sample();
        const int column = column_at(axis.x_of(sample.time, piece));
        for (std::size_t i = 0; i < panels.size(); ++i) {
            if (sample.after_pause)
                traces[i].break_line();
            if (panels[i].kind == drawn_series::heart_rate && sample.heart_rate == 0)
                traces[i].break_line();
            else
                traces[i].add(column, panel_value(panels[i], sample));
        }
    }
    return traces;
}
