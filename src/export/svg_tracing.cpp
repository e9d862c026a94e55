#include "svg_tracing.h"

#include <algorithm>

#include "ordered_work.h"
#include "svg_layout.h"
#include "workout_cursor.h"

namespace {

// Enough samples that handing a block to a thread is cheap beside tracing
// it; a cursor starts at the first sample of such a block at once.
constexpr std::size_t block_samples = 8 * workout::distance_block;

int column_at(double x)
{
    const int last_column = static_cast<int>(picture_size::plot_right - picture_size::plot_left) - 1;
    return std::clamp(static_cast<int>(x - picture_size::plot_left), 0, last_column);
}

class block_tracer {
public:
    block_tracer(const workout& workout_source, const time_axis& time_line, const std::vector<panel_series>& panels)
        : source(workout_source), axis(time_line)
    {
        for (const panel_series& panel : panels) {
            value_index.push_back(static_cast<std::size_t>(panel.kind));
            speed_factor = panel.kind == drawn_series::speed ? panel.factor : speed_factor;
            altitude_factor = panel.kind == drawn_series::altitude ? panel.factor : altitude_factor;
        }
    }

    // Traces the samples of a block into traces, one for each panel.
    void trace(std::size_t block, std::vector<series_trace>& traces) const
    {
        traces.assign(value_index.size(), series_trace());
        const std::size_t end = std::min(source.sample_count(), (block + 1) * block_samples);
        std::size_t piece = 0;
        for (workout_cursor cursor(source, block * block_samples); !cursor.at_end() && cursor.sample().index < end;
             cursor.next())
            add_sample(cursor.sample(), column_at(axis.x_of(cursor.sample().time, piece)), traces);
    }

private:
    // Heart rate is the first panel; each later one reads its value from
    // the sample's values in the order of drawn_series.
    void add_sample(const workout_sample& sample, int column, std::vector<series_trace>& traces) const
    {
        if (sample.after_pause) {
            for (series_trace& trace : traces)
                trace.break_line();
        }
        if (sample.heart_rate == 0)
            traces[0].break_line();
        else
            traces[0].add(column, sample.heart_rate);
        const double values[] = {0, sample.speed * speed_factor, static_cast<double>(sample.cadence),
            sample.altitude * altitude_factor, static_cast<double>(sample.power)};
        for (std::size_t i = 1; i < traces.size(); ++i)
            traces[i].add(column, values[value_index[i]]);
    }

    const workout& source;
    const time_axis& axis;
    std::vector<std::size_t> value_index;
    double speed_factor = 1;
    double altitude_factor = 1;
};

} // namespace

std::vector<series_trace> trace_workout(
    const workout& source, const time_axis& axis, const std::vector<panel_series>& panels, unsigned thread_count)
{
    const block_tracer tracer(source, axis, panels);
    const std::size_t blocks = (source.sample_count() + block_samples - 1) / block_samples;
    // Two blocks a thread: one being traced while the other waits its turn.
    const std::size_t window = thread_count < 2 ? 1 : 2 * std::size_t{thread_count};
    std::vector<std::vector<series_trace>> slots(window);
    std::vector<series_trace> traces(panels.size());
    auto produce = [&](std::size_t block) { tracer.trace(block, slots[block % window]); };
    auto consume = [&](std::size_t block) {
        for (std::size_t i = 0; i < traces.size(); ++i)
            traces[i].append(slots[block % window][i]);
    };
    ordered_work work(thread_count, window);
    work.perform(blocks, produce, consume);
    for (series_trace& trace : traces)
        trace.finish();
    return traces;
}
