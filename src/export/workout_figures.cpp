/*
 * Turns the values of sample rows into lap or session figures in two stages. add_rows or
 * add_speeds gather the sums, counts and maxima of one row range, and add merges the sums of
 * separate ranges. value_figures_of or distance_figures_of then turn the result into SI figures
 * through the reader. Sums stay in joined units until that last step.
 */
#include "workout_figures.h"

#include <algorithm>

namespace {

double average_of(long long sum, long long count)
{
    // No samples give 0 rather than a division by zero.
    return count == 0 ? 0 : static_cast<double>(sum) / static_cast<double>(count);
}

// Sums and counts of readings are never negative, so a half rounds up.
int rounded_average_of(long long sum, long long count)
{
    // count must be above 0; e.g. a sum of 301 over 2 readings gives (301 + 1) / 2 = 151.
    return static_cast<int>((sum + count / 2) / count);
}

} // namespace

// The sums and maxima are kept in locals while the rows are read: stores to
// members could change what the reader holds, as far as the compiler knows,
// and would make it read the reader again for every row.
void figure_sums::add_rows(
    const sample_list::row_range& rows, std::size_t first_row, std::size_t end_row, const series_reader& reader)
{
    const series_reader columns = reader;
    long long heart_rates = 0;
    long long readings = 0;
    // Each maximum starts from the member's current value, so rows added over several calls keep
    // the highest of them all.
    int highest_heart_rate = heart_rate_max;
    long long speeds = 0;
    int highest_speed = speed_max;
    long long cadences = 0;
    int highest_cadence = cadence_max;
    long long powers = 0;
    int highest_power = power_max;
    rows.visit(first_row, end_row, [&](const auto* values) {
        const int heart_rate = columns.heart_rate(values);
        // A heart rate of 0 or less is no reading: it adds neither to the sum nor to the count of
        // readings.
        const bool reading = heart_rate > 0;
        heart_rates += reading ? heart_rate : 0;
        readings += reading ? 1 : 0;
        highest_heart_rate = std::max(highest_heart_rate, heart_rate);
        // Negative speeds are clamped to 0 before they enter both the sum and the maximum.
        const int speed = std::max(columns.raw_speed(values), 0);
        speeds += speed;
        highest_speed = std::max(highest_speed, speed);
        const int cadence = columns.cadence(values);
        cadences += cadence;
        highest_cadence = std::max(highest_cadence, cadence);
        const int power = columns.power(values);
        powers += power;
        highest_power = std::max(highest_power, power);
    });
    samples += static_cast<long long>(end_row - first_row);
    heart_rate_sum += heart_rates;
    heart_rate_readings += readings;
    heart_rate_max = highest_heart_rate;
    speed_sum += speeds;
    speed_max = highest_speed;
    cadence_sum += cadences;
    cadence_max = highest_cadence;
    power_sum += powers;
    power_max = highest_power;
}

void figure_sums::add_speeds(
    const sample_list::row_range& rows, std::size_t first_row, std::size_t end_row, const series_reader& reader)
{
    const series_reader columns = reader;
    long long speeds = 0;
    // Every maximum and the other sums are left as they are, so these sums suit
    // distance_figures_of alone.
    rows.visit(first_row, end_row, [&](const auto* values) { speeds += std::max(columns.raw_speed(values), 0); });
    samples += static_cast<long long>(end_row - first_row);
    speed_sum += speeds;
}

void figure_sums::add(const figure_sums& other)
{
    samples += other.samples;
    heart_rate_sum += other.heart_rate_sum;
    heart_rate_readings += other.heart_rate_readings;
    // Maxima merge by taking the larger value, so the order in which ranges are added does not
    // change the result.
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
    // With no samples, speed, cadence and power stay 0 instead of becoming averages over nothing
    // or the INT_MIN start of a maximum.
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

workout_figures distance_figures_of(const figure_sums& sums, const series_reader& reader, int interval)
{
    workout_figures figures;
    figures.distance = reader.metres_covered(sums.speed_sum, interval);
    return figures;
}
