#include "svg_scale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int fewest_steps = 2;
constexpr int most_steps = 4;
constexpr double step_mantissas[] = {1, 2, 2.5, 5};

// The steps from low to high, counted on the grid so that a step that does
// not divide the range exactly still counts whole.
int steps_between(double low, double high, double step)
{
    return static_cast<int>(std::lround((high - low) / step));
}

int decimals_of(double step)
{
    int decimals = 0;
    for (double scaled = step; decimals < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9; scaled *= 10)
        ++decimals;
    return decimals;
}

// 10 to the power exponent, the same on every platform: whole powers of ten
// up to 10^22 are exact, and one division rounds the others to nearest.
double power_of_ten(int exponent)
{
    double power = 1;
    for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i)
        power *= 10;
    return exponent < 0 ? 1 / power : power;
}

// A value that lies on the grid but for the rounding of a step such as 0.1
// stays on it.
constexpr double on_the_grid = 1e-9;

value_scale scale_with_step(double lowest, double highest, double step)
{
    value_scale scale;
    scale.step = step;
    scale.low = std::floor(lowest / step + on_the_grid) * step;
    scale.high = std::ceil(highest / step - on_the_grid) * step;
    // A flat series, or one within a single step, still gets its grid
    // lines; the added steps go above it, so that a series of zeros stands
    // on the bottom line.
    const int steps = steps_between(scale.low, scale.high, step);
    if (steps < fewest_steps)
        scale.high = scale.low + fewest_steps * step;
    scale.decimals = decimals_of(step);
    return scale;
}

} // namespace

std::vector<double> value_scale::grid_values() const
{
    std::vector<double> values;
    const int steps = steps_between(low, high, step);
    for (int i = 0; i <= steps; ++i)
        values.push_back(low + i * step);
    return values;
}

// The smallest round step that spans the range in at most four steps: the
// one below it took five or more, and the next is at most two and a half
// times as large, so this one takes at least two.
value_scale round_scale(double lowest, double highest, bool whole_numbers)
{
    const double least_step = whole_numbers ? 1 : 0.1;
    // Values were recorded in tenths or whole units; a conversion that moved
    // one just off its round number must not widen the scale by a step.
    lowest = std::round(lowest / least_step) * least_step;
    highest = std::round(highest / least_step) * least_step;
    const double span = std::max(highest - lowest, least_step);
    // The search starts a little below the step it needs, however the
    // logarithm rounds.
    for (int exponent = static_cast<int>(std::floor(std::log10(span / most_steps))) - 2;; ++exponent) {
        for (const double mantissa : step_mantissas) {
            const double step = mantissa * power_of_ten(exponent);
            if (step < least_step * (1 - 1e-9) || (whole_numbers && std::fmod(step, 1.0) != 0))
                continue;
            const value_scale scale = scale_with_step(lowest, highest, step);
            if (steps_between(scale.low, scale.high, step) <= most_steps)
                return scale;
        }
    }
}
