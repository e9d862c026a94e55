// The vertical scale of a panel of the picture: the range of its values
// rounded outward to round values, with three to five grid lines.
#pragma once

#include <vector>

struct value_scale {
    double low = 0;
    double high = 1;
    // The distance between two grid lines: 1, 2, 2.5 or 5 times a power of
    // ten.
    double step = 1;
    // The decimals that the grid lines' values need.
    int decimals = 0;

    // The values of the grid lines, from low to high.
    std::vector<double> grid_values() const;
};

// The scale that holds every value from lowest to highest (lowest not above
// highest) between grid lines at round values, two to four steps apart from
// low to high. Series whose values are whole numbers get whole steps, the
// others (speed, recorded in tenths) steps of at least a tenth.
value_scale round_scale(double lowest, double highest, bool whole_numbers);
