#include "workout_figures.h"

#include <algorithm>

namespace {

double average_of(long long sum, long long count)
{
    return count == 0 ? 0 : static_cast<double>(sum) / static_cast<double>(count);
}

// Sums and counts of readings are never negative, so a half rounds up.
int rounded_average_of(long long sum, long long count)
{
    return static_cast<int>((sum + count / 2) / count);
}

} // namespace

void figure_sums::add(const figure_sums& other)
{
    samples += other.samples;
    heart_rate_sum += other.heart_rate_sum;
    heart_rate_readings += other.heart_rate_readings;
    heart_rate_max = std::max(heart_rate_max, other.heart_rate_max);
    speed_sum += other.speed_sum;
    speed_max = std::max(speed_max, other.speed_max);
    cadence_sum += other.cadence_sum;
    cadence_max = std::max(cadence_max, other.cadence_max);
    power_sum += other.power_sum;
    power_max = std::max(power_max, other.power_max);
}

workout_figures value_figures_of(const figure_sums& sums, const series_reader& reader, int interval)
{
    workout_figures figures;
    figures.distance = reader.metres_covered(sums.speed_sum, interval);
    figures.has_heart_rate = sums.heart_rate_readings > 0;
    if (figures.has_heart_rate) {
        figures.heart_rate_average = rounded_average_of(sums.heart_rate_sum, sums.heart_rate_readings);
        figures.heart_rate_max = sums.heart_rate_max;
    }
    if (sums.samples == 0)
        return figures;
    figures.speed_average = reader.metres_per_second(average_of(sums.speed_sum, sums.samples));
    figures.speed_max = reader.metres_per_second(sums.speed_max);
    figures.cadence_average = average_of(sums.cadence_sum, sums.samples);
    figures.cadence_max = sums.cadence_max;
    figures.power_average = average_of(sums.power_sum, sums.samples);
    figures.power_max = sums.power_max;
    return figures;
}
