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
    int column = -1;
    double low = 0;
    double high = 0;
    // The lowest value came before the highest.
    bool low_first = true;
    // The line comes to it from the column before; false where it starts
    // again after a gap.
    bool joined_to_previous = false;
};

// Values come at every sample, thousands of them to a column, so adding one
// to the column in hand costs a comparison or two.
class series_trace {
public:
    // Adds the value of the next sample, which falls into column (not left
    // of the last column added to).
    void add(int column, double value)
    {
        if (column != here.column) {
            start_column(column, value);
            return;
        }
        if (value < here.low) {
            here.low = value;
            here.low_first = false;
        } else if (value > here.high) {
            here.high = value;
            here.low_first = true;
        }
        broken = false;
    }
    // Leaves a gap before the next value: no reading, or a pause. A gap
    // within one column cannot be seen and is not kept.
    void break_line() { broken = true; }
    // Adds the values of a line traced over the samples right after this
    // one's, as if they had been added here.
    void append(const series_trace& later);
    // Keeps the column in hand; the line is then complete.
    void finish();

    // Of a finished line.
    bool empty() const { return columns.empty(); }
    double lowest() const { return least; }
    double highest() const { return most; }

    // The SVG path data of a finished line: x is x_left plus the column, the
    // y of a value is y_bottom where the scale is low, and height above it
    // where the scale is high.
    std::string path_data(double x_left, double y_bottom, double height, const value_scale& scale) const;

private:
    void start_column(int column, double value);
    void widen_column(const trace_column& other);

    trace_column here;
    bool broken = false;
    // A gap came before the first value.
    bool broken_at_start = false;
    std::vector<trace_column> columns;
    double least = 0;
    double most = 0;
};
