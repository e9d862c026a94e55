// The line of one series on the picture, thinned to what a pixel column can
// show: the lowest and the highest value of each column, so that a peak of
// one sample among thousands stays visible and a picture of any length
// stays small.
#pragma once

#include <string>
#include <vector>

#include "svg_scale.h"

// The values of one series that fall into one pixel column.
struct trace_column {
    int column = 0;
    double low = 0;
    double high = 0;
    // The lowest value came before the highest.
    bool low_first = true;
    // The line comes to it from the column before; false where it starts
    // again after a gap.
    bool joined_to_previous = false;
};

class series_trace {
public:
    // Adds the value of the next sample, which falls into column (not left
    // of the last column added to).
    void add(int column, double value)
    {
        if (columns.empty() || column != columns.back().column)
            start_column(column, value);
        else
            widen_column(value);
    }
    // Leaves a gap before the next value: no reading, or a pause. A gap
    // within one column cannot be seen and is not kept.
    void break_line() { broken = true; }

    bool empty() const { return columns.empty(); }
    double lowest() const { return least; }
    double highest() const { return most; }

    // The SVG path data of the line: x is x_left plus the column, the y of
    // a value is y_bottom where the scale is low, and height above it where
    // the scale is high.
    std::string path_data(double x_left, double y_bottom, double height, const value_scale& scale) const;

private:
    void start_column(int column, double value);
    void widen_column(double value);

    std::vector<trace_column> columns;
    bool broken = false;
    double least = 0;
    double most = 0;
};

class time_axis;
class workout;
struct panel_series;

// The line of each panel's series, from one pass over the workout's samples:
// a gap at each pause, and in heart rate at each sample without a reading
// (0), which is never drawn as a drop to 0.
std::vector<series_trace> trace_workout(
    const workout& source, const time_axis& axis, const std::vector<panel_series>& panels);
