#include "svg_trace.h"

#include <algorithm>

#include "svg_document.h"

void series_trace::start_column(int column, double value)
{
    if (here.column < 0 && columns.empty())
        broken_at_start = broken;
    if (here.column >= 0)
        columns.push_back(here);
    here.joined_to_previous = here.column >= 0 && !broken;
    here.column = column;
    here.low = value;
    here.high = value;
    here.low_first = true;
    broken = false;
}

void series_trace::append(const series_trace& later)
{
    if (later.here.column < 0) {
        broken = broken || later.broken;
        return;
    }
    const trace_column& first = later.columns.empty() ? later.here : later.columns.front();
    if (first.column == here.column) {
        widen_column(first);
    } else {
        if (here.column >= 0)
            columns.push_back(here);
        const bool joined = here.column >= 0 && !broken && !later.broken_at_start;
        here = first;
        here.joined_to_previous = joined;
    }
    if (!later.columns.empty()) {
        columns.push_back(here);
        columns.insert(columns.end(), later.columns.begin() + 1, later.columns.end());
        here = later.here;
    }
    broken = later.broken;
}

// The values of other came after those of the column in hand: the lowest
// and the highest keep their order in time.
void series_trace::widen_column(const trace_column& other)
{
    const bool low_later = other.low < here.low;
    const bool high_later = other.high > here.high;
    if (low_later && high_later)
        here.low_first = other.low_first;
    else if (low_later || high_later)
        here.low_first = high_later;
    here.low = std::min(here.low, other.low);
    here.high = std::max(here.high, other.high);
}

void series_trace::finish()
{
    if (here.column >= 0)
        columns.push_back(here);
    here = trace_column();
    if (columns.empty())
        return;
    least = columns.front().low;
    most = columns.front().high;
    for (const trace_column& column : columns) {
        least = std::min(least, column.low);
        most = std::max(most, column.high);
    }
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
        const trace_column& drawn = columns[i];
        const double first = drawn.low_first ? drawn.low : drawn.high;
        const double second = drawn.low_first ? drawn.high : drawn.low;
        data += drawn.joined_to_previous ? 'L' : 'M';
        append_svg_number(data, x_left + drawn.column);
        data += ' ';
        append_svg_number(data, y_of(first));
        if (second != first) {
            data += 'V';
            append_svg_number(data, y_of(second));
        } else if (!drawn.joined_to_previous && (i + 1 == columns.size() || !columns[i + 1].joined_to_previous)) {
            data += "h1";
        }
    }
    return data;
}
